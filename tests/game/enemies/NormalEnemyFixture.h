/*
 * Builds enemies by hand, part by part, around the hero that HeroFixture supplies. A test builds
 * the hero first, takes an inactive body from EnemyBody, lets Wire add the kind and link it to
 * that body's components, hangs its sight areas on it with Area, and only then activates it. Wall
 * adds solid ground, and Step moves game time on in fixed physics steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "support/HeroFixture.h"

namespace enemies_test {

using testing_support::HeroStandIn;
using testing_support::Hit;

class NormalEnemyTest : public testing_support::HeroFixture {
  protected:
    // The common body of an enemy, inactive so the kind can be wired before it wakes.
    engine::GameObject* EnemyBody(const char* name, engine::Vec3 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = game::Tag::Enemy;
        go->layer = game::LayerGame::ENEMY_LAYER;
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity and contacts leave the body where the test or the patrol puts it.
        rb->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 2});
        go->AddComponent<game::HealthController>()->SetMaxHealth(1, 1);
        auto* anim = go->AddComponent<game::EnemyAnimController>();
        anim->animator = go->AddComponent<engine::Animator>();
        return go;
    }
    // Copies the current hero into the area as its target, so BuildHero has to run first. The
    // default angle is the full circle.
    game::Detect* Area(engine::GameObject* owner, const char* name, float radius, float angle = 360) {
        auto* d = engine::GameObject::Create(name, owner->transform())->AddComponent<game::Detect>();
        d->visionRadius = radius;
        d->visionAngle = angle;
        d->heightTarget = 0;
        d->target = hero;
        return d;
    }
    template <typename T>
    T* Wire(engine::GameObject* go) {
        // The lookups below expect a body from EnemyBody, which already carries all four
        // components.
        T* e = go->AddComponent<T>();
        e->healthController = go->GetComponent<game::HealthController>();
        e->animController = go->GetComponent<game::EnemyAnimController>();
        e->collider = go->GetComponent<engine::BoxCollider>();
        e->rigidbody = go->GetComponent<engine::Rigidbody>();
        return e;
    }
    static engine::GameObject* Wall(engine::Vec2 centre, engine::Vec2 size) {
        engine::GameObject* g = engine::GameObject::Create("Wall");
        g->tag = game::Tag::Ground;
        g->transform()->SetPosition({centre.x, centre.y, 0});
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
    void Step(double seconds) { rt->Seconds(seconds, engine::Time::fixedDeltaTime); }
};

}  // namespace enemies_test
