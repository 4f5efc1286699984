/*
 * Describes one set of bodies by functions from index to placement and builds it twice, as
 * GameObjects with colliders and as plain Box2D bodies. Both builders take positions from the same
 * functions and create statics, triggers, crates and the hero in that order. The hero's path
 * depends on the step number alone, so both worlds can be driven along the same track. A change to
 * a shape or size in one builder has to be made in the other too, or the comparison stops being
 * like for like.
 */
#pragma once
// The level-sized physics world of bench_physics, built either through the engine or straight in
// Box2D, so the two steps can be compared on the same bodies.
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace bench::physics_room {

inline constexpr int STATIC_BOXES = 200;
inline constexpr int DYNAMIC_BODIES = 30;
inline constexpr int TRIGGERS = 20;
inline constexpr float DT = 0.02f;

// Centre position with full width and height; the raw builder halves the sizes because SetAsBox
// takes half extents.
struct Placed {
    float x, y, w, h;
};

// From index 100 on, boxes form shelves of 25: i = 130 gives k = 30, column 5, row 1, so x = 20 -
// 50 = -30 and y = 3 + 2.5 = 5.5.
inline Placed StaticAt(int i) {
    if (i < 100) return {static_cast<float>(i) - 50.0f, 0.0f, 1.0f, 1.0f};  // the floor
    const int k = i - 100;
    return {static_cast<float>(k % 25) * 4.0f - 50.0f, 3.0f + static_cast<float>(k / 25) * 2.5f, 2.0f, 0.4f};
}
inline Placed DynamicAt(int i) {
    return {static_cast<float>(i % 10) * 1.5f - 7.5f, 1.2f + static_cast<float>(i / 10) * 0.8f, 0.5f, 0.5f};
}
// Triggers span heights 0.75 to 2.25 and the hero 0.5 to 1.5, so the hero passes through those
// within its reach.
inline Placed TriggerAt(int i) {
    return {static_cast<float>(i) * 2.0f - 20.0f, 1.5f, 0.8f, 1.5f};
}
// Swings between -12 and 12, starting at 0, with a full cycle about every 314 steps.
inline float HeroX(long step) {
    return 12.0f * std::sin(static_cast<float>(step) * 0.02f);
}

// Counts notices so the engine does the work of delivering them.
struct Counter : engine::Component {
    // Must be set before the first notice arrives, since the handlers dereference it unchecked.
    long* count = nullptr;
    void OnTriggerEnter(engine::Collider*) override { ++*count; }
    void OnTriggerExit(engine::Collider*) override { ++*count; }
    void OnCollisionEnter(const engine::Collision&) override { ++*count; }
};

// Builds the level in the engine; returns the hero's body.
inline engine::Rigidbody* BuildEngineLevel(long& notices) {
    auto box = [](const std::string& name, Placed p) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({p.x, p.y, 0});
        return go;
    };
    for (int i = 0; i < STATIC_BOXES; ++i)
        box("Static", StaticAt(i))
            ->AddComponent<engine::BoxCollider>()
            ->SetSize({StaticAt(i).w, StaticAt(i).h});
    for (int i = 0; i < TRIGGERS; ++i) {
        auto* go = box("Trigger", TriggerAt(i));
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetSize({TriggerAt(i).w, TriggerAt(i).h});
        c->SetIsTrigger(true);
        go->AddComponent<Counter>()->count = &notices;
    }
    for (int i = 0; i < DYNAMIC_BODIES; ++i) {
        auto* go = box("Crate", DynamicAt(i));
        go->AddComponent<engine::Rigidbody>();
        if (i % 2)
            go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f});
        else
            go->AddComponent<engine::CircleCollider>()->SetRadius(0.25f);
        go->AddComponent<Counter>()->count = &notices;
    }
    auto* hero = box("Hero", {HeroX(0), 1.0f, 0.6f, 1.0f});
    auto* heroBody = hero->AddComponent<engine::Rigidbody>();
    heroBody->SetIsKinematic(true);
    hero->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.0f});
    hero->AddComponent<Counter>()->count = &notices;
    return heroBody;
}

// The same world straight in Box2D; returns the hero's body.
inline b2Body* BuildRawLevel(b2World& world) {
    auto make = [&](b2BodyType type, Placed p, bool circle, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        // Both shapes are declared outside the branches because fd.shape points to one of them
        // until CreateFixture clones it.
        b2PolygonShape poly;
        b2CircleShape disc;
        b2FixtureDef fd;
        if (circle) {
            disc.m_radius = p.w * 0.5f;
            fd.shape = &disc;
        } else {
            poly.SetAsBox(p.w * 0.5f, p.h * 0.5f);
            fd.shape = &poly;
        }
        fd.density = 1.0f;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        body->CreateFixture(&fd);
        if (type == b2_dynamicBody) {
            b2MassData md;
            body->GetMassData(&md);
            // Rescales inertia to a mass of 1, and must come before the mass is overwritten. A 0.5
            // by 0.5 box at density 1 has mass 0.25, so its inertia is multiplied by 4.
            md.I /= md.mass;
            md.mass = 1.0f;
            body->SetMassData(&md);
        }
        return body;
    };
    for (int i = 0; i < STATIC_BOXES; ++i) make(b2_staticBody, StaticAt(i), false, false);
    for (int i = 0; i < TRIGGERS; ++i) make(b2_staticBody, TriggerAt(i), false, true);
    for (int i = 0; i < DYNAMIC_BODIES; ++i) make(b2_dynamicBody, DynamicAt(i), i % 2 == 0, false);
    return make(b2_kinematicBody, {HeroX(0), 1.0f, 0.6f, 1.0f}, false, false);
}

// One raw step as the engine takes it for a kinematic body moved to a target.
inline void StepRaw(b2World& world, b2Body* hero, long step) {
    const float target = HeroX(step);
    // The velocity that covers the remaining distance in exactly one step: from 0 to about 0.24 in
    // 0.02 s is about 12 units per second.
    hero->SetLinearVelocity(b2Vec2((target - hero->GetPosition().x) / DT, 0.0f));
    world.Step(DT, 8, 3);
    hero->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

}  // namespace bench::physics_room
