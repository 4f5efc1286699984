/*
 * Gives enemy and boss tests a game session with physics and a hero that does nothing by itself.
 * SetUp prepares the world but no hero; a test calls BuildHero first, then moves it with
 * PlaceHero, sets the flags on heroState and reads the damage from heroHits.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "support/GameFixture.h"

namespace testing_support {

// A stand-in hero: a body the test places, with health and the state enemies and bosses read.
struct HeroStandIn : engine::Component, game::HeroState {
    // Set directly by the test; nothing here updates them, so moving the hero does not turn move
    // on.
    bool death = false, move = false, fall = false;
    engine::Vec3 moveDirection{1, 0, 0};
    bool IsDeath() const override { return death; }
    bool IsMove() const override { return move; }
    bool IsFall() const override { return fall; }
    engine::Vec3 MoveDirection() const override { return moveDirection; }
    engine::Transform* BodyCenter() const override { return nullptr; }
};

// One hit a health controller took.
struct Hit {
    engine::Vec3 point, force;
    int health;
    std::string cause;
    // Engine time at the moment of the hit, so tests can check the spacing between hits.
    double at;
};

// A game with physics, the game's layers, time scale and effect pools, and a stand-in hero whose
// hits are recorded.
class HeroFixture : public GameFixture {
  protected:
    engine::GameObject* hero = nullptr;
    game::HealthController* heroHealth = nullptr;
    HeroStandIn* heroState = nullptr;
    std::vector<Hit> heroHits;

    // The base runs first because it creates rt, whose runtime physics is installed into. The
    // closing frame lets the new objects run once before the test body.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Physics::Install(rt->runtime);
        engine::GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
        game::EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());
        rt->Frames(1);
    }

    // The pointers to the hero stay null until this has run.
    void BuildHero(engine::Vec3 at) {
        hero = engine::GameObject::Create("Hero");
        hero->tag = game::Tag::Player;
        hero->layer = game::LayerGame::PLAYER_LAYER;
        hero->transform()->SetPosition(at);
        auto* rb = hero->AddComponent<engine::Rigidbody>();
        // No gravity and frozen constraints keep the hero where the test put it, even when a hit
        // carries force.
        rb->SetGravityScale(0);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        hero->AddComponent<engine::CircleCollider>()->SetRadius(0.4f);
        heroHealth = hero->AddComponent<game::HealthController>();
        heroState = hero->AddComponent<HeroStandIn>();
        heroHealth->OnTakeDamage.AddListener(heroHealth, 
            [this](engine::Vec3 p, engine::Vec3 f, int h, std::string_view c) {
                // The cause arrives as a view, so it is copied to outlast the call.
                heroHits.push_back({p, f, h, std::string(c), engine::Time::time()});
            });
    }
    void PlaceHero(engine::Vec3 at) {
        hero->transform()->SetPosition(at);
        // Pushes the new position to physics now, so a query made before the next step finds the
        // hero there.
        engine::Physics::SyncTransforms();
    }
};

}  // namespace testing_support
