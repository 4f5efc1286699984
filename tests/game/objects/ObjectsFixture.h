#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/common/pool/ObjectProvider.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "support/GameFixture.h"
#include "support/PlayRecordAccess.h"

namespace objects_test {

// A stand-in hero: a kinematic body the test moves, with the state level objects read.
struct HeroDouble : engine::Component, game::HeroState {
    bool move = false;
    engine::Vec3 moveDirection{1, 0, 0};
    bool IsDeath() const override { return false; }
    bool IsMove() const override { return move; }
    bool IsFall() const override { return false; }
    engine::Vec3 MoveDirection() const override { return moveDirection; }
    engine::Transform* BodyCenter() const override { return nullptr; }
};

// One recorded blow.
struct Blow {
    engine::Vec3 point, force;
    int health;
    std::string method;
};

// Physics, the game's layers, the effect pools, a play record and a level root; no scene flow.
class ObjectsTest : public testing_support::GameFixture {
  protected:
    game::GameController* gc = nullptr;
    game::LevelController* loader = nullptr;
    game::LevelData* level = nullptr;
    game::GamePlayData& Record() { return game::PlayRecordAccess::Record(*gc); }

    void SetUp() override {
        GameFixture::SetUp();
        engine::Physics::Install(rt->runtime);
        game::EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());
        engine::GameObject* root = engine::GameObject::Create("GameController");
        gc = root->AddComponent<game::GameController>();
        gc->SetEnabled(false);  // holds the play record only; no level flow
        loader = engine::GameObject::Create("LevelController", root->transform())
                     ->AddComponent<game::LevelController>();
        gc->SetLevelController(loader);
        level = engine::GameObject::Create("Level")->AddComponent<game::LevelData>();
        level->SetEnabled(false);  // a root for loose objects only; no hero of its own
        loader->levelObject = level;  // as if the loader had built it
        rt->Frames(1);
    }

    void Steps(int n) { rt->Frames(n, engine::Time::fixedDeltaTime); }

    // A body with health on the victim layer of `tag`, recording every blow it takes.
    engine::GameObject* Victim(const char* tag, engine::Vec2 at, std::vector<Blow>* blows = nullptr,
                               engine::Vec2 size = {0.8f, 1.6f}) {
        engine::GameObject* go = engine::GameObject::Create(tag);
        go->tag = tag;
        go->layer = std::string(tag) == game::Tag::Player ? game::LayerGame::PLAYER_LAYER
                                                          : game::LayerGame::ENEMY_LAYER;
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* health = go->AddComponent<game::HealthController>();
        if (blows)
            health->OnTakeDamage.AddListener(health, 
                [blows](engine::Vec3 p, engine::Vec3 f, int h, std::string_view m) {
                    blows->push_back({p, f, h, std::string(m)});
                });
        return go;
    }
    HeroDouble* Hero(engine::Vec2 at, std::vector<Blow>* blows = nullptr) {
        return Victim(game::Tag::Player, at, blows, {0.6f, 0.6f})->AddComponent<HeroDouble>();
    }
    static void MoveBody(engine::GameObject* go, engine::Vec2 to) {
        go->GetComponent<engine::Rigidbody>()->MovePosition(to);
    }
    static int ActiveIn(game::ObjectProvider* pool) {
        int n = 0;
        if (!pool) return 0;
        for (auto& c : pool->objectPool) n += c && c->activeSelf();
        return n;
    }
};

}  // namespace objects_test
