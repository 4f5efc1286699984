#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "support/GameFixture.h"

namespace enemies_test {

// A stand-in hero: a kinematic body the test places, with health and the state enemies read.
struct HeroStandIn : engine::Component, game::HeroState {
    bool death = false, move = false, fall = false;
    bool IsDeath() const override { return death; }
    bool IsMove() const override { return move; }
    bool IsFall() const override { return fall; }
    engine::Vec3 MoveDirection() const override { return {1, 0, 0}; }
    engine::Transform* BodyCenter() const override { return nullptr; }
};

// One hit the hero took.
struct Hit {
    engine::Vec3 point, force;
    int health;
    std::string cause;
    double at;
};

class NormalEnemyTest : public testing_support::GameFixture {
  protected:
    engine::GameObject* hero = nullptr;
    game::HealthController* heroHealth = nullptr;
    HeroStandIn* heroState = nullptr;
    std::vector<Hit> heroHits;

    void SetUp() override {
        GameFixture::SetUp();
        engine::Physics::Install(rt->runtime);
        game::LayerGame::RegisterLayers();
        engine::GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
        game::EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());
        rt->Frames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    void BuildHero(engine::Vec3 at) {
        hero = engine::GameObject::Create("Hero");
        hero->tag = game::Tag::Player;
        hero->layer = game::LayerGame::PLAYER_LAYER;
        hero->transform()->SetPosition(at);
        auto* rb = hero->AddComponent<engine::Rigidbody>();
        rb->SetGravityScale(0);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        hero->AddComponent<engine::CircleCollider>()->SetRadius(0.4f);
        heroHealth = hero->AddComponent<game::HealthController>();
        heroState = hero->AddComponent<HeroStandIn>();
        heroHealth->OnTakeDamage.AddListener(
            [this](engine::Vec3 p, engine::Vec3 f, int h, std::string_view c) {
                heroHits.push_back({p, f, h, std::string(c), engine::Time::time()});
            });
    }
    void PlaceHero(engine::Vec3 at) {
        hero->transform()->SetPosition(at);
        engine::Physics::SyncTransforms();
    }

    // The common body of an enemy, inactive so the kind can be wired before it wakes.
    engine::GameObject* EnemyBody(const char* name, engine::Vec3 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = game::Tag::Enemy;
        go->layer = game::LayerGame::ENEMY_LAYER;
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 2});
        go->AddComponent<game::HealthController>()->SetMaxHealth(1, 1);
        auto* anim = go->AddComponent<game::EnemyAnimController>();
        anim->_animator = go->AddComponent<engine::Animator>();
        return go;
    }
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
        T* e = go->AddComponent<T>();
        e->healthController = go->GetComponent<game::HealthController>();
        e->animController = go->GetComponent<game::EnemyAnimController>();
        e->collider = go->GetComponent<engine::BoxCollider>();
        e->rig = go->GetComponent<engine::Rigidbody>();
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
