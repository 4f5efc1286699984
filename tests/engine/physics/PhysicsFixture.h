/*
 * Starts each physics test from a reset engine with a newly installed PhysicsWorld, and gives it
 * helpers to build boxes and advance time. SetUp runs before the test body, so objects built there
 * come after the reset. A test then queries the world directly, or runs Steps and reads what a
 * Recorder component on one of its objects has logged.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestRuntime.h"

namespace physics_test {

// Writes every notice it gets as "<kind>:<other object's name>".
struct Recorder : engine::Component {
    std::vector<std::string> log;
    // Overwritten by each collision enter. Exits and trigger notices leave it alone, so it can be
    // older than the newest log entry.
    engine::Collision last;
    void OnCollisionEnter(const engine::Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->name);
        last = c;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        log.push_back("CollisionExit:" + c.gameObject->name);
    }
    void OnTriggerEnter(engine::Collider* c) override { log.push_back("TriggerEnter:" + c->name()); }
    void OnTriggerExit(engine::Collider* c) override { log.push_back("TriggerExit:" + c->name()); }
    // Compares whole entries, so "CollisionEnter:Wall" does not count "CollisionEnter:Wall2".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }
};

enum class Body { None, Static, Kinematic, Dynamic };

class PhysicsTest : public ::testing::Test {
  protected:
    testing_support::TestRuntime t;
    engine::PhysicsWorld* world = nullptr;

    void SetUp() override {
        engine::ResetEngineState();
        world = engine::Physics::Install(t.runtime);
    }

    // One fixed step per frame.
    void Steps(int n) { t.Frames(n, engine::Time::fixedDeltaTime); }

    // Body::None adds no Rigidbody at all, unlike Body::Static, which adds one and sets it to
    // static. The returned object can still be changed, but a later move reaches queries only
    // after SyncTransforms or a step.
    engine::GameObject* Box(const std::string& name, engine::Vec2 pos, engine::Vec2 size, Body body,
                            bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        if (body != Body::None) {
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->SetBodyType(body == Body::Static      ? engine::RigidbodyType::Static
                            : body == Body::Kinematic ? engine::RigidbodyType::Kinematic
                                                      : engine::RigidbodyType::Dynamic);
        }
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
};

}  // namespace physics_test
