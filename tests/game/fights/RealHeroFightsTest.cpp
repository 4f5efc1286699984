// The game's hero, driven by scripted touches only, kills every normal enemy kind and wins every
// mini-boss fight in a small room built from a level file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/common/GameData.h"
#include "game/common/LayerGame.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "game/gameplay/miniboss/MiniBossFight.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelFile.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::LevelFile;

// Counts EnemyDead posts.
struct DeadCounter : engine::Component {
    int count = 0;
    void OnEnable() override {
        kit::EventDispatcherExtension::ListenWhileEnabled(this, kit::EventID::EnemyDead, &DeadCounter::OnDead);
    }
    void OnDead(const kit::EventParam&) { ++count; }
};

LevelFile::Shape Slab(Vec2 centre, Vec2 size) {
    LevelFile::Shape s;
    s.kind = LevelFile::ShapeKind::Box;
    s.position = centre;
    s.size = size;
    return s;
}

LevelFile::Object Placed(const char* templateName, Vec3 at, nlohmann::json overrides) {
    LevelFile::Object o;
    o.templateName = templateName;
    o.position = at;
    o.overrides = std::make_shared<nlohmann::json>(std::move(overrides));
    return o;
}

// A closed room (floor y = 0, ceiling y = 10, walls x = ±10) with the hero on the floor at x = 0,
// the placed objects, the game controller keeping the play record, and play started.
class Fight {
  public:
    explicit Fight(const std::vector<LevelFile::Object>& objects) {
        engine::Physics::Install(t.runtime);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 5, -20});
        cam->AddComponent<engine::Camera>();
        GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
        game::EffectTemplates::AddPools(GameObject::Create("Pools")->transform());
        deaths = GameObject::Create("Deaths")->AddComponent<DeadCounter>();
        LevelFile level;
        level.source = "fight room";
        level.heroPosition = {0, 0.5f, 0};
        level.geometry = {Slab({0, -0.5f}, {22, 1}), Slab({0, 10.5f}, {22, 1}), Slab({-10.5f, 5}, {1, 12}),
                          Slab({10.5f, 5}, {1, 12})};
        level.objects = objects;
        // The room is level 1, loaded by the game controller's start as a shipped level would be.
        engine::Resources::Register("Levels/Level1", [level](engine::Transform* parent) {
            return game::LevelBuilder::Build(level, "Fight", parent);
        });
        game::GameData::SetCountTutorialFinish(3);
        GameObject* flow = GameObject::Create("GameController");
        loader =
            GameObject::Create("LevelController", flow->transform())->AddComponent<game::LevelController>();
        controller = flow->AddComponent<game::GameController>();
        controller->SetLevelController(loader);
        t.Frames(1);
        data = game::GameController::CurrentLevel();
        EXPECT_NE(data, nullptr);
        if (!data) return;
        root = data->gameObject();
        t.Frames(2);
        hero = data->Player();
        EXPECT_NE(hero, nullptr);
        enemy = root->GetComponentInChildren<game::BaseEnemy>(true);
        EXPECT_NE(enemy, nullptr);

        controller->PlayGame();
        t.Frames(2);
    }

    bool Ready() const { return hero && enemy; }
    Vec3 HeroAt() const { return hero->transform()->position(); }
    bool Settled() const {
        return !hero->IsMove() && !hero->IsShooting() && !hero->RequestShoot() && !hero->IsHit();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            t.Frames(1);
        }
        return done();
    }
    // Finger down at the screen's centre, dragged 200 pixels towards `target` and lifted: the aim
    // follows the drag.
    void AimAt(Vec3 target) {
        Vec2 d = target.XY() - HeroAt().XY();
        const float len = d.Magnitude();
        if (len > 1e-4f) d = d * (200 / len);
        const Vec2 c{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
        input.PointerDown(c);
        t.Frames(1);
        input.PointerMove(c + d);
        t.Frames(1);
        input.PointerUp(c + d);
        t.Frames(1);
    }
    // Shots at the middle of `enemy`'s body (plus `aimOffset`) until it dies; the shots it took.
    // `ready`, when given, must also hold before a shot.
    int FlingUntilDead(Vec3 aimOffset, int maxShots, const std::function<bool()>& ready = nullptr) {
        int shots = 0;
        while (shots < maxShots && !enemy->isDied && !hero->IsDeath()) {
            RunUntil([this] { return Settled() || enemy->isDied; }, 4);
            if (enemy->isDied) break;
            t.Frames(20);  // the landing pose settles before the next touch
            if (ready) RunUntil(ready, 4);
            AimAt(enemy->transform()->position() + aimOffset);
            ++shots;
            RunUntil([this] { return enemy->isDied || Settled(); }, 4);
        }
        return shots;
    }

    testing_support::SessionWorld t;
    engine::InputSystem& input = t.input;
    GameObject* root = nullptr;
    game::LevelData* data = nullptr;
    game::PlayerController* hero = nullptr;
    game::BaseEnemy* enemy = nullptr;
    game::GameController* controller = nullptr;
    game::LevelController* loader = nullptr;
    DeadCounter* deaths = nullptr;
};

void ExpectKilledAndCounted(Fight& f) {
    EXPECT_TRUE(f.enemy->isDied);
    EXPECT_EQ(f.enemy->healthController->CurrentHealth(), 0);
    EXPECT_EQ(f.deaths->count, 1);
    const game::GamePlayData& record = f.controller->GetGamePlayData();
    EXPECT_EQ(record.totalEnemies, 1);
    EXPECT_EQ(record.countEnemyDied, 1);
    EXPECT_TRUE(record.pass) << "the only enemy down wins the level";
    EXPECT_FALSE(f.hero->IsDeath());
}

struct NormalCase {
    const char* kind;
    float x;                // where the enemy stands
    const char* direction;  // the way it faces
};

TEST(RealHeroFights, EachNormalEnemyKindFallsToAFlungHero) {
    // Standing still and facing the hero, except the shield carrier: its shield covers its front,
    // so it stands with its back to the hero.
    const NormalCase cases[] = {
        {game::EnemyTemplates::SWORD, 4, "Left"},     {game::EnemyTemplates::AXE, 5, "Left"},
        {game::EnemyTemplates::SHIELD, 4, "Right"},   {game::EnemyTemplates::GUN, 6, "Left"},
        {game::EnemyTemplates::GUN_SWORD, 5, "Left"}, {game::EnemyTemplates::BOMB, 6, "Left"},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Fight f({Placed(c.kind, {c.x, 0, 0}, {{"direction", c.direction}, {"movable", false}})});
        ASSERT_TRUE(f.Ready());
        // The placement's "direction" survives the level's placing of the template.
        EXPECT_NEAR(f.enemy->transform()->eulerAngles().y, std::string(c.direction) == "Left" ? 270 : 90,
                    0.5f);
        const int shots = f.FlingUntilDead({0, 0.9f, 0}, 3);
        EXPECT_GE(shots, 1);
        ExpectKilledAndCounted(f);
    }
}

// The axe enemy hides in a wooden crate out of reach; the first flight bursts the crate and lets
// it out (throwing the hero back), the next one kills it.
TEST(RealHeroFights, AnAxeEnemyInACrateDiesOnceTheCrateBursts) {
    Fight f({Placed(game::EnemyTemplates::AXE, {5, 0, 0},
                    {{"direction", "Left"}, {"movable", false}, {"inWoodenCrate", true}}),
             Placed(game::ObjectTemplates::WoodenCrate, {5, 0.6f, 0}, nlohmann::json::object())});
    ASSERT_TRUE(f.Ready());
    auto* crate = f.root->GetComponentInChildren<game::WoodenCrate>(true);
    ASSERT_NE(crate, nullptr);
    crate->normalEnemy = f.enemy->GetComponent<game::NormalEnemy>();  // the occupant, as the scene links them

    f.t.Frames(20);
    f.AimAt(crate->transform()->position());
    ASSERT_TRUE(f.RunUntil([&] { return crate->isBroken; }, 4));
    EXPECT_FALSE(f.enemy->isDied) << "bursting the crate only frees the enemy";
    // The crate throws the hero back the way it came, unhurt.
    EXPECT_TRUE(f.hero->IsHit());
    EXPECT_EQ(f.hero->healthController->CurrentHealth(), f.hero->healthController->MaxHealth());
    float furthest = f.HeroAt().x;
    for (int i = 0; i < 30; ++i) {
        f.t.Frames(1);
        furthest = std::max(furthest, f.HeroAt().x);
    }
    EXPECT_LT(f.HeroAt().x, furthest - 0.2f);
    f.t.Seconds(1);  // it drops to the floor
    f.FlingUntilDead({0, 0.9f, 0}, 3);
    ExpectKilledAndCounted(f);
}

struct BossCase {
    const char* kind;
    int maxHealth;
};

// Each boss takes ten a touch and is knocked back between touches: the hero keeps flinging itself
// at it until it falls.
TEST(RealHeroFights, EachMiniBossFallsToRepeatedFlungHits) {
    const BossCase cases[] = {
        {game::BossTemplates::GOBLIN, 20},
        {game::BossTemplates::VENOM, 30},
        {game::BossTemplates::DOCTER, 30},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Fight f(
            {Placed(c.kind, {5, 0, 0}, {{"maxHealth", c.maxHealth}, {"points", {{0, 0, 0}, {2, 0, 0}}}})});
        ASSERT_TRUE(f.Ready());
        ASSERT_EQ(f.enemy->healthController->MaxHealth(), c.maxHealth);
        // The hero's health from level 31 on: a boss's blows cost ten each.
        f.hero->healthController->SetMaxHealth(30, 30);
        int hits = 0;
        f.enemy->healthController->OnTakeDamage.AddListener(f.enemy->healthController.Get(),
            [&](Vec3, Vec3, int, std::string_view) { ++hits; });
        auto* boss = static_cast<game::MiniBossFight*>(f.enemy);
        // Each touch knocks the boss back; the next shot waits until it stands again.
        f.FlingUntilDead({0, 1.2f, 0}, 12, [boss] { return !boss->isHit; });
        EXPECT_EQ(hits, c.maxHealth / 10);
        ExpectKilledAndCounted(f);
    }
}

}  // namespace
