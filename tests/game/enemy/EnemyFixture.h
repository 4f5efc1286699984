/*
 * Provides the shared scene for enemy tests: a fully wired enemy, a hero double that can be driven
 * into it, effect pools and a counter of bus posts. SetUp builds everything and runs one frame, so
 * tests start with a live enemy that is still asleep. A test then calls BuildHero and FlyHeroInto,
 * or damages the health controller directly, and reads the outcome from the fixture's pointers,
 * hitPoints and BusCount. The time scale and the bus observer are global, so TearDown resets both.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxBloodProvider.h"
#include "game/common/pool/FxHitProvider.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/common/GraySkin.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/BaseNormalEnemyController.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"
#include "support/HeroFixture.h"

namespace enemy_test {

// Counts bus posts by id.
struct BusCount {
    // The counters are static because the observer is a plain static function with no object
    // behind it. They outlast a single test, so SetUp must call Reset. Ids outside 0 to 63 are not
    // counted.
    static inline int counts[64] = {};
    static void Observe(kit::EventID id, const kit::EventParam&) {
        const int i = static_cast<int>(id);
        if (i >= 0 && i < 64) ++counts[i];
    }
    static void Reset() {
        for (int& c : counts) c = 0;
    }
    static int Of(kit::EventID id) { return counts[static_cast<int>(id)]; }
};

// A stand-in hero that starts out flying.
struct HeroDouble : testing_support::HeroStandIn {
    // A moving hero hurts on contact, so tests that want a harmless one must clear this flag after
    // BuildHero.
    HeroDouble() { move = true; }
};

struct TestEnemy : game::BaseNormalEnemyController {
    bool canAttack = false;
    int deaths = 0;
    // Records the latest permission instead of attacking, which lets tests read what the base
    // class decided.
    void SetCanAttack(bool value) override { canAttack = value; }
};

class EnemyTest : public testing_support::GameFixture {
  protected:
    TestEnemy* enemy = nullptr;
    game::GraySkin* gray = nullptr;
    game::HealthController* health = nullptr;
    game::RagdollController* ragdoll = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* hero = nullptr;
    HeroDouble* heroState = nullptr;
    std::vector<engine::Vec3> hitPoints;

    void SetUp() override {
        GameFixture::SetUp();
        // Physics has to be installed before BuildEnemy creates bodies and colliders, and the base
        // SetUp must come first because it provides rt.
        engine::Physics::Install(rt->runtime);
        BusCount::Reset();
        kit::EventDispatcher::SetPostObserver(&BusCount::Observe);
        engine::GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
        game::EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());
        BuildEnemy();
        rt->Frames(1);
    }
    void TearDown() override {
        kit::EventDispatcher::SetPostObserver(nullptr);
        // A kill leaves the game in slow motion at 0.1, which would otherwise carry over into the
        // next test.
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    void BuildEnemy() {
        engine::GameObject* go = engine::GameObject::Create("Enemy");
        go->tag = game::Tag::Enemy;
        go->SetActive(false);  // wired up first, like a template, then woken
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Without gravity the enemy stays at the origin with no floor under it. Tests about
        // falling switch gravity on themselves.
        rb->SetGravityScale(0);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 2});
        health = go->AddComponent<game::HealthController>();
        // One health point, so a single hero contact kills. Tests that need a survivor raise it
        // first.
        health->SetMaxHealth(1, 1);
        auto* anim = go->AddComponent<game::EnemyAnimController>();
        gray = go->AddComponent<game::GraySkin>();

        // The skeleton hangs under its own child object, so the bones can be scaled down while the
        // enemy object keeps its size.
        root = engine::GameObject::Create("Root", go->transform());
        engine::Transform* hips = engine::Rig::CreateBone("Hips", root->transform(), {0, 0, 0});
        engine::Rig::CreateBone("Head", hips, {0, 0.6f, 0});
        auto* rig = go->AddComponent<engine::Rig>();
        rig->Bind(root->transform());
        ragdoll = go->AddComponent<game::RagdollController>();
        // The order matters: the bones must exist before Bind collects them, and the rig must be
        // bound before the ragdoll creates bodies from it.
        ragdoll->BuildFromRig(*rig);

        engine::GameObject* area = engine::GameObject::Create("AttackArea", go->transform());
        auto* detect = area->AddComponent<game::Detect>();

        enemy = go->AddComponent<TestEnemy>();
        enemy->healthController = health;
        enemy->animController = anim;
        enemy->graySkin = gray;
        enemy->collider = box;
        enemy->ragdollController = ragdoll;
        enemy->rootBone = root;
        enemy->attackArea = detect;
        // Every blow the health controller reports adds its point here, so an empty list means
        // that nothing hurt the enemy.
        health->OnTakeDamage.AddListener(health, 
            [this](engine::Vec3 p, engine::Vec3, int, std::string_view) { hitPoints.push_back(p); });
        go->SetActive(true);
    }

    // A hero body to the left of the enemy, moved into it one physics step at a time.
    void BuildHero(engine::Vec2 at) {
        hero = engine::GameObject::Create("Hero");
        hero->tag = game::Tag::Player;
        hero->transform()->SetPosition(at);
        auto* rb = hero->AddComponent<engine::Rigidbody>();
        // A kinematic body goes where MovePosition sends it, so hitting the enemy neither stops
        // nor deflects the hero.
        rb->SetIsKinematic(true);
        hero->AddComponent<engine::CircleCollider>()->SetRadius(0.4f);
        heroState = hero->AddComponent<HeroDouble>();
        // This step already runs with the hero marked as moving, so the starting point must be
        // clear of the enemy.
        rt->Frames(1, engine::Time::fixedDeltaTime);
    }
    // Each step starts from the position the hero has actually reached and adds 0.1 to x, leaving
    // y alone. The default 40 steps cover 4 units. A full physics step follows every move, so
    // contacts are found along the way instead of being jumped over.
    void FlyHeroInto(int steps = 40) {
        auto* rb = hero->GetComponent<engine::Rigidbody>();
        for (int i = 0; i < steps; ++i) {
            const engine::Vec3 p = hero->transform()->position();
            rb->MovePosition({p.x + 0.1f, p.y});
            rt->Frames(1, engine::Time::fixedDeltaTime);
        }
    }
    // Returns the first active object in the pool, or null if none is in use. Entries whose object
    // is gone are skipped.
    engine::GameObject* ActiveIn(game::ObjectProvider* pool) {
        for (auto& c : pool->objectPool)
            if (c && c->activeSelf()) return c.Get();
        return nullptr;
    }
};

}  // namespace enemy_test
