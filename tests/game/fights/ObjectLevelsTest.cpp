#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/normal/BombNormalEnemy.h"
#include "game/gameplay/objects/Bomb.h"
#include "game/gameplay/objects/Door.h"
#include "game/gameplay/objects/Dumbbell.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "kit/events/EventDispatcher.h"

using namespace engine;

namespace {

// Counts the deaths posted on the bus.
struct DeadCount {
    static inline int enemies = 0;
    static void Observe(kit::EventID id, const kit::EventParam&) {
        if (id == kit::EventID::EnemyDead) ++enemies;
    }
};

// One room per level object, built before play starts as a level is, with the game's hero, the object and a
// sword enemy, played with scripted drags: each scene must end with the enemy dead by the object's own means.
class ObjectLevelsTest : public hero_test::HeroTest {
  protected:
    void SetUp() override {
        HeroTest::SetUp();
        DeadCount::enemies = 0;
        kit::EventDispatcher::SetPostObserver(&DeadCount::Observe);
        RegisterWorldTemplates();
        BuildLevel(true);
    }
    void TearDown() override {
        kit::EventDispatcher::SetPostObserver(nullptr);
        HeroTest::TearDown();
    }
    GameObject* Place(const char* name, Vec3 at) {
        GameObject* go = Resources::Instantiate(name, at, {}, nullptr);
        Physics::SyncTransforms();
        return go;
    }
    // A sword enemy standing still at `x` on the floor, facing the hero at the left.
    GameObject* Enemy(Vec3 at) {
        const nlohmann::json overrides = {{"direction", "Left"}, {"movable", false}};
        GameObject* enemy = game::EnemyTemplates::Build(game::EnemyTemplates::SWORD, nullptr, &overrides);
        enemy->transform()->SetPosition(at);
        Physics::SyncTransforms();
        enemy->GetComponent<game::HealthController>()->OnTakeDamage.AddListener(
        enemy,
            [this](Vec3, Vec3, int, std::string_view m) { methods.emplace_back(m); });
        return enemy;
    }
    bool EnemyDies(double seconds) {
        return RunUntil([] { return DeadCount::enemies > 0; }, seconds);
    }

    std::vector<std::string> methods;
};

TEST_F(ObjectLevelsTest, AHookedBoxKickedIntoTheEnemyKillsIt) {
    auto* box = Place(game::ObjectTemplates::WoodenBox, {2.5f, 0.45f, 0})->GetComponent<game::WoodenBox>();
    Enemy({3.7f, 0, 0});
    SpawnHero({0, 0.5f, 0});
    Drag({300, -40});
    ASSERT_TRUE(EnemyDies(3));
    EXPECT_TRUE(box->isKicked);
    ASSERT_FALSE(methods.empty());
    EXPECT_EQ(methods[0], game::Method::Box);
    EXPECT_TRUE(deaths->methods.empty());
}

TEST_F(ObjectLevelsTest, TheHeroBrushingADumbbellsCatchDropsTheWeightOnTheEnemy) {
    StaticBox("Ledge", {-7, 5.5f}, {6, 1});
    // The catch hangs just below the hero's flight from the ledge, above the enemy: the hero's
    // body brushes it without sweeping the chain aside.
    auto* dumbbell = Place(game::ObjectTemplates::Dumbbell, {2, 5.9f, 0})->GetComponent<game::Dumbbell>();
    Enemy({2, 0, 0});
    SpawnHero({-7, 6.5f, 0});
    Drag({300, 0});
    ASSERT_TRUE(RunUntil([&] { return dumbbell->isActivated; }, 2));
    EXPECT_EQ(DeadCount::enemies, 0);
    ASSERT_TRUE(EnemyDies(3));
    ASSERT_FALSE(methods.empty());
    EXPECT_EQ(methods[0], game::Method::Dumbbell);
}

// The line never hangs from a trigger: aimed straight at a dumbbell's catch, it passes through to
// the wall behind, and the hero lands there instead of hanging where the catch was.
TEST_F(ObjectLevelsTest, TheLineShotAtADumbbellsCatchPassesThroughToTheWall) {
    StaticBox("Ledge", {-7, 5.5f}, {6, 1});
    SpawnHero({-7, 6.5f, 0});
    const Vec3 hand = hero->gunPointLeft->position();
    auto* dumbbell = Place(game::ObjectTemplates::Dumbbell, {2, hand.y, 0})->GetComponent<game::Dumbbell>();
    Drag({300, 0});
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    ASSERT_NE(hero->LastShot()->target.Get(), nullptr);
    EXPECT_EQ(hero->LastShot()->target->name, "WallRight");
    ASSERT_TRUE(RunUntil([&] { return dumbbell->isActivated; }, 2)) << "the flight still brushes the catch";
    ASSERT_TRUE(RunUntil([&] { return !hero->IsMove() && !hero->IsShooting(); }, 3));
    EXPECT_NEAR(hero->transform()->position().x, 9.5f, 0.05f) << "landed on the wall";
}

TEST_F(ObjectLevelsTest, AShotSwitchOpensTheDoorAndTheHeroReachesTheEnemyBehindIt) {
    // The switch stands before the door, the enemy waits behind it.
    GameObject* root = Place(game::ObjectTemplates::SwitchDoor, {2, 1.5f, 0});
    auto* door = root->GetComponentInChildren<game::Door>();
    Enemy({6, 0, 0});
    SpawnHero({0, 0.5f, 0});
    ASSERT_FALSE(door->isOpen);
    Drag({300, 150});
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    EXPECT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Switch);
    ASSERT_TRUE(RunUntil([&] { return door->isOpen && !door->IsOpening(); }, 3));
    EXPECT_FLOAT_EQ(hero->transform()->position().x, 0);  // a switch is shot, not flown to

    Drag({300, -10});
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    EXPECT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Enemy);
    ASSERT_TRUE(EnemyDies(3));
    ASSERT_FALSE(methods.empty());
    EXPECT_EQ(methods[0], game::Method::Player);
}

TEST_F(ObjectLevelsTest, ShotGroundBoxesCrumbleUnderTheEnemyAndItFallsIntoTheKillVolume) {
    Place(game::ObjectTemplates::GroundBoxRow, {3, 3.5f, 0});
    Place(game::ObjectTemplates::KillObject, {3, 1, 0});
    GameObject* enemy = Enemy({3, 4, 0});
    const std::string enemyName = enemy->name;
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view msg) {
        if (level == LogLevel::Error) errors.push_back(Log::StripMarkup(msg));
    });
    SpawnHero({0, 0.5f, 0});
    Frames(30);
    EXPECT_EQ(DeadCount::enemies, 0);  // it stands on the row
    Drag({200, 300});
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    EXPECT_EQ(hero->LastShot()->typeTarget, game::TypeObject::GroundBox);
    ASSERT_TRUE(EnemyDies(3));
    ASSERT_FALSE(methods.empty());
    EXPECT_EQ(methods[0], game::Method::Fall);
    Log::RemoveSink(sink);
    // The kill volume says what it destroyed: the enemy, not the player.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(enemyName), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("player"), std::string::npos) << errors[0];
}

TEST_F(ObjectLevelsTest, TheHeroRidesAMovingPlatformAcrossAndStrikesTheEnemyFromIt) {
    GameObject* root = Place(game::ObjectTemplates::MovingPlatform, {0, 6, 0});
    GameObject* platform = root->transform()->GetChild(0)->gameObject();
    GameObject* enemy = Enemy({6, 0, 0});
    SpawnHero({0, 0.5f, 0});
    Drag({0, 300});
    Frames(1);
    ASSERT_TRUE(RunUntil([&] { return hero->transform()->parent() == platform->transform(); }, 3));
    const float x0 = hero->transform()->position().x;
    ASSERT_TRUE(RunUntil([&] { return hero->transform()->position().x > x0 + 3; }, 8));
    // Aimed from where the ride has carried the hero, at the enemy's chest.
    const Vec3 p = hero->transform()->position();
    const Vec2 aim = Vec2{6 - p.x, 0.8f - p.y}.Normalized() * 300;
    Drag(aim);
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    EXPECT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Enemy);
    ASSERT_TRUE(EnemyDies(3));
    EXPECT_LT(std::abs(hero->transform()->position().x - enemy->transform()->position().x), 1.5f);
}

TEST_F(ObjectLevelsTest, ABombMetInFlightIsBattedBackAndKillsItsThrower) {
    const nlohmann::json overrides = {{"direction", "Left"}, {"movable", false}};
    GameObject* enemy = game::EnemyTemplates::Build(game::EnemyTemplates::BOMB, nullptr, &overrides);
    enemy->transform()->SetPosition({4, 0, 0});
    Physics::SyncTransforms();
    enemy->GetComponent<game::HealthController>()->OnTakeDamage.AddListener(
        enemy,
        [this](Vec3, Vec3, int, std::string_view m) { methods.emplace_back(m); });
    auto* thrower = enemy->GetComponent<game::BombNormalEnemy>();
    SpawnHero({0, 0.5f, 0});
    thrower->SetWakeUp(true);  // as the level does when it starts
    engine::Ref<game::Bomb> bomb = thrower->weapon;
    ASSERT_TRUE(bomb);
    ASSERT_TRUE(RunUntil([&] { return !thrower->weapon; }, 5));  // thrown at the hero
    // Straight up into the bomb as it comes down on the hero.
    ASSERT_TRUE(RunUntil(
        [&] { return (bomb->transform()->position() - hero->transform()->position()).Magnitude() < 3.5f; },
        3));
    Drag({0, 300});
    ASSERT_TRUE(RunUntil([&] { return bomb->IsReturn(); }, 1));  // batted back, not exploded on the hero
    ASSERT_TRUE(EnemyDies(4));
    ASSERT_FALSE(methods.empty());
    EXPECT_EQ(methods[0], game::Method::Bomb);
    EXPECT_TRUE(deaths->methods.empty());
}

struct TrapCase {
    const char* name;
    const char* object;
    Vec3 at;
    Vec3 enemyAt;
    const char* method;
    double seconds = 4;
};

class TrapLevelsTest : public ObjectLevelsTest, public ::testing::WithParamInterface<TrapCase> {};

// The hero waits at the left while the trap does the work during play.
TEST_P(TrapLevelsTest, AnEnemyInTheTrapDiesDuringPlay) {
    const TrapCase& c = GetParam();
    Place(c.object, c.at);
    Enemy(c.enemyAt);
    SpawnHero({-6, 0.5f, 0});
    ASSERT_TRUE(EnemyDies(c.seconds)) << c.name;
    if (c.method) {
        ASSERT_FALSE(methods.empty());
        EXPECT_EQ(methods[0], c.method);
    }
    EXPECT_TRUE(deaths->methods.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Traps, TrapLevelsTest,
    ::testing::Values(
        TrapCase{"Spike", game::ObjectTemplates::Spike, {4, 0.2f, 0}, {4, 0.5f, 0}, game::Method::Trap},
        TrapCase{"Laser", game::ObjectTemplates::Laser, {1, 1, 0}, {5, 0, 0}, game::Method::Laser},
        // Burns only in its red phase, after its green and yellow ones.
        TrapCase{
            "LaserCouple", game::ObjectTemplates::LaserCouple, {4, 1, 0}, {4, 0, 0}, game::Method::Laser, 10},
        // Dropped into the pit's volume from above.
        TrapCase{"KillObject", game::ObjectTemplates::KillObject, {5, 0.5f, 0}, {5, 3, 0}, nullptr}),
    [](const ::testing::TestParamInfo<TrapCase>& i) { return std::string(i.param.name); });

}  // namespace
