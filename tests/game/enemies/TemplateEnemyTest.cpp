/*
 * Checks the enemies that EnemyTemplates builds: their authored values, the timing of their
 * attacks, what becomes of their weapons, their drawing, their allocations and the reporting of
 * bad settings. SetUp lays a floor, a test makes the hero, and Spawn builds an enemy and points
 * its areas at that hero, so the hero has to exist first. Most fights then start with
 * SetWakeUp(true) and run frame by frame, with hits collected in heroHits. Two tests go through
 * the level reader and builder instead, to check that overrides in a level reach the enemy.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "NormalEnemyFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/normal/AxeNormalEnemy.h"
#include "game/gameplay/enemy/normal/BombNormalEnemy.h"
#include "game/gameplay/enemy/normal/BulletGun.h"
#include "game/gameplay/enemy/normal/EnemyGraySkin.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"
#include "game/gameplay/enemy/normal/GunSwordNormalEnemy.h"
#include "game/gameplay/enemy/normal/MoveEnemy.h"
#include "game/gameplay/enemy/normal/Shield.h"
#include "game/gameplay/enemy/normal/ShieldNormalEnemy.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/gameplay/objects/Axe.h"
#include "game/gameplay/objects/Bomb.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelReader.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "support/AllocationCounter.h"
#include "support/ScopedSettings.h"

using namespace engine;
using namespace enemies_test;
using game::EnemyTemplates;
using nlohmann::json;

namespace {

// Enemies built from the game's templates, animated by their own clips, so strikes and throws land
// at the clips' events.
class TemplateEnemyTest : public NormalEnemyTest {
  protected:
    void SetUp() override {
        NormalEnemyTest::SetUp();
        // The top of the floor lies at -0.5 + 1 / 2 = 0, so an enemy placed at y = 0 stands on it.
        // It reaches from x = -20 to 20.
        Wall({0, -0.5f}, {40, 1});
    }
    // Reads hero at the time of the call: a hero made or replaced afterwards is not what the areas
    // look for. The overrides default to an empty object, since a default json would be null.
    template <typename T>
    T* Spawn(const char* kind, Vec3 at, const json& overrides = json::object()) {
        GameObject* go = EnemyTemplates::Build(kind, nullptr, &overrides);
        EXPECT_NE(go, nullptr);
        go->transform()->SetPosition(at);
        std::vector<game::Detect*> areas;
        go->GetComponentsInChildren<game::Detect>(areas, true);
        for (game::Detect* a : areas) a->target = hero;
        // Hands the new position to physics before the first step, so the enemy is not found where
        // it was built.
        Physics::SyncTransforms();
        return go->GetComponent<T>();
    }
};

// Built without overrides, each kind has to come out facing right, which is a yaw of 90 degrees,
// with 1 health and 10 damage. The second half checks that overrides replace such values and that
// an unknown kind gives null.
TEST_F(TemplateEnemyTest, EveryKindBuildsWithItsAreasAndAuthoredValues) {
    BuildHero({50, 1, 0});
    for (const char* kind : EnemyTemplates::KINDS) {
        GameObject* go = EnemyTemplates::Build(kind, nullptr, nullptr);
        ASSERT_NE(go, nullptr) << kind;
        auto* e = go->GetComponent<game::NormalEnemy>();
        ASSERT_NE(e, nullptr) << kind;
        EXPECT_TRUE(e->attackArea) << kind;
        EXPECT_EQ(e->healthController->MaxHealth(), 1) << kind;
        EXPECT_EQ(e->damage, 10) << kind;
        EXPECT_TRUE(e->moveEnemy) << kind;
        EXPECT_EQ(e->BodyDirection(), game::Direction::Right) << kind;
        EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 0.01f) << kind;
    }
    EXPECT_EQ(EnemyTemplates::Build("Enemies/Nothing", nullptr, nullptr), nullptr);

    auto* sword = Spawn<game::SwordNormalEnemy>(EnemyTemplates::SWORD, {0, 0, 0},
                                                {{"direction", "Left"}, {"movable", true}, {"maxHealth", 3}});
    EXPECT_EQ(sword->BodyDirection(), game::Direction::Left);
    // Turning the enemy has to turn its areas too, or it would face left and still look to the
    // right.
    EXPECT_LT(sword->attackArea->direction.x, 0);
    EXPECT_LT(sword->detectArea->direction.x, 0);
    EXPECT_TRUE(sword->isMovable);
    EXPECT_EQ(sword->healthController->CurrentHealth(), 3);
}

// The settings file's per-kind sections reach the built enemy (they were once looked up in the file's
// root and silently left at the code defaults).
TEST_F(TemplateEnemyTest, EachKindReadsItsOwnSectionOfTheSettingsFile) {
    BuildHero({50, 1, 0});
    nlohmann::json file;
    ASSERT_TRUE(engine::JsonFile::Read(engine::Resources::ContentPath(EnemyTemplates::SETTINGS), file));
    struct Case {
        const char* kind;
        const char* area;
    };
    for (const Case c : {Case{EnemyTemplates::SWORD, "DetectArea"}, Case{EnemyTemplates::SWORD, "AttackArea"},
                         Case{EnemyTemplates::GUN, "AttackArea"}, Case{EnemyTemplates::AXE, "AttackArea"}}) {
        // The settings use the part of the kind after the slash, so "Enemies/SwordNormalEnemy"
        // becomes "SwordNormalEnemy". Without a slash, find gives npos, npos + 1 wraps to 0 and
        // the whole name is kept.
        const std::string name = std::string(c.kind).substr(std::string(c.kind).find('/') + 1);
        // Indexing a json that is not const adds a null for a missing key instead of failing. The
        // is_object check below is what catches a renamed kind or area.
        const nlohmann::json& want = file["kinds"][name]["areas"][c.area];
        ASSERT_TRUE(want.is_object()) << name << " " << c.area;
        GameObject* go = EnemyTemplates::Build(c.kind, nullptr, nullptr);
        ASSERT_NE(go, nullptr) << c.kind;
        std::vector<game::Detect*> areas;
        go->GetComponentsInChildren<game::Detect>(areas, true);
        // Areas are told apart by the name of their object, which has to match the key in the
        // settings file.
        const auto it = std::find_if(areas.begin(), areas.end(),
                                     [&](game::Detect* d) { return d->gameObject()->name == c.area; });
        ASSERT_NE(it, areas.end()) << name << " " << c.area;
        EXPECT_FLOAT_EQ((*it)->heightTarget, want["heightTarget"].get<float>()) << name << " " << c.area;
        EXPECT_FLOAT_EQ((*it)->visionRadius, want["radius"].get<float>()) << name << " " << c.area;
        EXPECT_FLOAT_EQ((*it)->transform()->localPosition().y, want["position"][1].get<float>())
            << name << " " << c.area;
    }
}

TEST_F(TemplateEnemyTest, TheAxeFliesOnItsArcHurtsAStandingHeroAndARearmFollowsInOneAndAHalfSeconds) {
    BuildHero({5, 0.5f, 0});
    auto* enemy = Spawn<game::AxeNormalEnemy>(EnemyTemplates::AXE, {0, 0, 0});
    enemy->SetWakeUp(true);
    // Kept from before the throw, because enemy->weapon turns empty on release while the axe
    // itself flies on and is still needed for its height and state.
    game::Axe* held = enemy->weapon.Get();
    ASSERT_NE(held, nullptr);
    // Starts below any height in the scene and is updated only after the release, so the height of
    // the hand before the throw does not count towards the arc.
    float peak = -100;
    double thrownAt = -1;
    const double start = Time::time();
    // Ends at the first hit, which leaves exactly one entry in heroHits. The 4 s limit keeps a
    // throw that misses from running on forever.
    while (Time::time() - start < 4 && heroHits.empty()) {
        rt->Frames(1);
        if (thrownAt < 0 && !enemy->weapon) thrownAt = Time::time();
        if (thrownAt > 0) peak = std::max(peak, held->transform()->position().y);
    }
    ASSERT_GT(thrownAt, 0);
    EXPECT_NEAR(thrownAt - start, 1.5, 0.1);  // 1 s wait, then the throw clip's release event
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::Axe);
    EXPECT_EQ(heroHits[0].health, 90);
    EXPECT_GT(peak, 1.5f);  // it went over on its jump arc
    EXPECT_TRUE(held->IsDeactivate);

    while (!enemy->weapon && Time::time() - thrownAt < 3) rt->Frames(1);
    ASSERT_TRUE(enemy->weapon);
    // Counted from the release, not from the hit. The loop above stops on the first frame with a
    // weapon in hand, so the scale read next is that of an axe that has just begun to grow.
    EXPECT_NEAR(Time::time() - thrownAt, 1.5, 0.05);
    EXPECT_LT(enemy->weapon->transform()->localScale().x, 0.2f);  // grows from nothing
    Seconds(0.6);
    EXPECT_NEAR(enemy->weapon->transform()->localScale().x, 1, 0.01f);
}

TEST_F(TemplateEnemyTest, AFlungHeroBatsTheAxeBackAndItKillsItsThrower) {
    BuildHero({4, 2.5f, 0});  // on the arc
    heroState->move = true;
    auto* enemy = Spawn<game::AxeNormalEnemy>(EnemyTemplates::AXE, {0, 0, 0});
    enemy->SetWakeUp(true);
    game::Axe* held = enemy->weapon.Get();
    Seconds(4);
    // The three checks belong together: the axe turned round, the hero took no hit from it, and
    // the thrower died of it. The 4 s cover the wait, the throw and both flights.
    EXPECT_TRUE(held->IsReturn());
    EXPECT_TRUE(heroHits.empty());
    EXPECT_TRUE(enemy->isDied);
}

TEST_F(TemplateEnemyTest, InACrateTheAxeEnemyShowsTwoSecondsInSevenAndNeverAttacksAsleep) {
    BuildHero({4, 0.5f, 0});
    auto* enemy = Spawn<game::AxeNormalEnemy>(EnemyTemplates::AXE, {0, 0, 0}, {{"inWoodenCrate", true}});
    // Inside the crate the enemy's own collider is off; BreakWoodenCrate turns it on again further
    // down.
    EXPECT_FALSE(enemy->collider->enabled());
    std::vector<double> up, down;
    const double start = Time::time();
    std::string last;
    // The cycle is 2 s up and 5 s down after a first wait of 1 s: up at 1, down at 3, up at 8,
    // down at 10. Fifteen seconds therefore hold at least two of each.
    while (Time::time() - start < 15) {
        rt->Frames(1);
        const std::string& now = enemy->animController->CurrentAnim();
        // An animation lasts many frames, so only a change of name is noted, and each rise or duck
        // gives one time.
        if (now != last) {
            if (now == game::Animation::Enemy::StandUp) up.push_back(Time::time() - start);
            if (now == game::Animation::Enemy::SitDown) down.push_back(Time::time() - start);
            last = now;
        }
    }
    ASSERT_GE(up.size(), 2u);
    ASSERT_GE(down.size(), 2u);
    EXPECT_NEAR(up[0], 1, 0.05);
    EXPECT_NEAR(down[0], 3, 0.05);
    EXPECT_NEAR(up[1], 8, 0.05);
    EXPECT_TRUE(enemy->weapon);  // asleep: never threw
    EXPECT_TRUE(heroHits.empty());

    // Broken out while the hero is in range: solid again and throwing at once.
    enemy->SetWakeUp(true);
    enemy->BreakWoodenCrate();
    EXPECT_TRUE(enemy->collider->enabled());
    EXPECT_FALSE(enemy->rigidbody->isKinematic());
    Seconds(2);
    // The hand stays empty for about 1.5 s after a throw, so an empty hand 2 s after the break
    // means that a throw came in the last 1.5 s.
    EXPECT_FALSE(enemy->weapon);
}

// Needs a real PlayerController, whose IsHit shows the bounce, so the hero is put together here
// rather than by BuildHero. He is stored in hero before Spawn, which hands him to the enemy's
// areas.
TEST_F(TemplateEnemyTest, TheShieldBouncesTheFlungHeroOncePerHalfSecondWithoutDamage) {
    GameObject* heroGo = GameObject::Create("HeroCtl");
    heroGo->tag = game::Tag::Player;
    heroGo->layer = game::LayerGame::PLAYER_LAYER;
    heroGo->transform()->SetPosition({3, 1, 0});
    auto* rb = heroGo->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    heroGo->AddComponent<CircleCollider>()->SetRadius(0.3f);
    auto* hc = heroGo->AddComponent<game::HealthController>();
    auto* player = heroGo->AddComponent<game::PlayerController>();
    player->healthController = hc;
    hero = heroGo;
    auto* enemy = Spawn<game::ShieldNormalEnemy>(EnemyTemplates::SHIELD, {0, 0, 0});
    enemy->SetWakeUp(true);
    rt->Frames(2);
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::ShieldIdle);  // guarding
    game::Shield* shield = enemy->shield.Get();
    ASSERT_NE(shield, nullptr);
    // Into the shield and back out again.
    auto touch = [&] {
        player->transform()->SetPosition({0.85f, 1, 0});
        Physics::SyncTransforms();
        rt->Frames(2, Time::fixedDeltaTime);
        player->transform()->SetPosition({3, 1, 0});
        Physics::SyncTransforms();
        rt->Frames(2, Time::fixedDeltaTime);
        hc->SetProtected(false);
    };
    touch();
    const float first = shield->lastTimeHit;
    EXPECT_GT(first, 0);
    EXPECT_TRUE(player->IsHit());
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::BackHit);
    touch();  // well within half a second
    // The second touch comes only a few fixed steps after the first, so the shield ignores it and
    // the time stays that of the first hit.
    EXPECT_FLOAT_EQ(shield->lastTimeHit, first);
    rt->Frames(30, Time::fixedDeltaTime);
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::ShieldIdle);
    touch();
    // The 30 steps in between carry the third touch past the half second, so it counts as a new
    // hit. Health is still the full 100 after all three.
    EXPECT_GT(shield->lastTimeHit, first + 0.5f);
    EXPECT_EQ(hc->CurrentHealth(), 100);
    EXPECT_FALSE(enemy->isDied);
}

// The enemy faces right by default and the hero comes from the left, behind the shield.
TEST_F(TemplateEnemyTest, TheShieldEnemyDiesToATouchOnItsOpenSide) {
    BuildHero({-3, 1, 0});
    heroState->move = true;
    auto* enemy = Spawn<game::ShieldNormalEnemy>(EnemyTemplates::SHIELD, {0, 0, 0});
    enemy->SetWakeUp(true);
    // At 0.1 a step, 40 steps take the hero from x = -3 to 1 at most, right through the enemy at
    // 0. The loop ends early once the enemy dies.
    for (int i = 0; i < 40 && !enemy->isDied; ++i) {
        const Vec3 p = hero->transform()->position();
        hero->GetComponent<Rigidbody>()->MovePosition({p.x + 0.1f, p.y});
        // Moves through the rigidbody and runs one fixed step at a time, so physics sees every
        // position on the way and the touch is not jumped over.
        rt->Frames(1, Time::fixedDeltaTime);
    }
    EXPECT_TRUE(enemy->isDied);
    EXPECT_FALSE(enemy->shield->isActivate);
}

TEST_F(TemplateEnemyTest, GunAndSwordSwitchesToTheSwordAtCloseRange) {
    BuildHero({6, 1, 0});
    auto* enemy = Spawn<game::GunSwordNormalEnemy>(EnemyTemplates::GUN_SWORD, {0, 0, 0});
    enemy->SetWakeUp(true);
    Seconds(2.5);
    EXPECT_TRUE(enemy->IsPlayerInAreaGunAttack());
    ASSERT_EQ(heroHits.size(), 1u);  // one shot, 1 s in
    EXPECT_EQ(heroHits[0].cause, game::Method::Gun);
    // The shot fired from afar is already in the list. Counting from here leaves it out of the
    // close-range totals.
    const size_t hitsBefore = heroHits.size();

    PlaceHero({1, 1, 0});
    rt->Frames(2);
    EXPECT_TRUE(enemy->IsPlayerInAreaSwordAttack());
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::Attack_1);  // at once
    // Swings start at 0 and 4 s after the hero comes close; the third would start at 8 s, outside
    // these 6 s.
    Seconds(6);
    int swords = 0, shots = 0;
    for (size_t i = hitsBefore; i < heroHits.size(); ++i) {
        if (heroHits[i].cause == game::Method::Sword) ++swords;
        if (heroHits[i].cause == game::Method::Gun) ++shots;
    }
    EXPECT_EQ(swords, 2);  // swings every 4 s from the moment it came close
    EXPECT_EQ(shots, 0);   // no more shots while it stays close
}

TEST_F(TemplateEnemyTest, TheGunnerShootsOneSecondInThenEveryFiveAndDropsItsGunAtDeath) {
    BuildHero({6, 1, 0});
    auto* enemy = Spawn<game::GunNormalEnemy>(EnemyTemplates::GUN, {0, 0, 0});
    enemy->SetWakeUp(true);
    const double start = Time::time();
    // Shots start about 1, 6 and 11 s in and land within a second, so 12.2 s take in the third hit
    // but not a fourth. Three hits of 10 bring the health from 100 to 70.
    Seconds(12.2);
    ASSERT_EQ(heroHits.size(), 3u);
    for (const Hit& h : heroHits) EXPECT_EQ(h.cause, game::Method::Gun);
    // Fired at the shoot clip's event, then 0.6 s of flight to the hero.
    EXPECT_NEAR(heroHits[1].at - heroHits[0].at, 5, 0.05);
    EXPECT_NEAR(heroHits[2].at - heroHits[1].at, 5, 0.05);
    EXPECT_LT(heroHits[0].at - start, 2);
    EXPECT_EQ(heroHits[2].health, 70);

    // A quick pass through the range fires nothing.
    PlaceHero({30, 1, 0});
    // Six seconds away outlast the 5 s between shots, so the gun is not merely waiting for its
    // next turn. The half second in range is shorter than the 1 s wait before a first shot, and
    // the last 5 s give a bullet time to land if one was fired.
    Seconds(6);
    PlaceHero({6, 1, 0});
    Seconds(0.5);
    PlaceHero({30, 1, 0});
    Seconds(5);
    EXPECT_EQ(heroHits.size(), 3u);

    // Taken before the death, because the gun is detached then: it loses its parent and falls as a
    // free body.
    game::Gun* gun = enemy->gun.Get();
    // The enemy has 1 health, so 5 damage kills it in this call and the checks below need no frame
    // in between.
    enemy->healthController->TakeDamage({0, 1, 0}, {-1, 0, 0}, 5, game::Method::Player);
    const double diedAt = Time::time();
    EXPECT_TRUE(enemy->GetComponent<game::EnemyGraySkin>()->HasGrayMaterial());  // greyed at death
    EXPECT_EQ(gun->transform()->parent(), nullptr);
    EXPECT_FALSE(gun->GetComponent<Rigidbody>()->isKinematic());
    // 3 s and a 0.25 s shrink, in game time (the death's slow motion stretches it).
    while (gun->gameObject()->activeSelf() && Time::time() - diedAt < 10) rt->Frames(1);
    EXPECT_NEAR(Time::time() - diedAt, 3.25, 0.03);
}

TEST_F(TemplateEnemyTest, TheBomberLobsABombForTenAndItsHandStaysEmptyForOneAndAHalfSeconds) {
    BuildHero({4, 0.5f, 0});
    auto* enemy = Spawn<game::BombNormalEnemy>(EnemyTemplates::BOMB, {0, 0, 0});
    enemy->SetWakeUp(true);
    double thrownAt = -1;
    const double start = Time::time();
    // Looks at the hand after each frame, so thrownAt is the first frame without a bomb. It stays
    // at -1 if no throw comes within 3 s.
    while (Time::time() - start < 3 && thrownAt < 0) {
        rt->Frames(1);
        if (!enemy->weapon) thrownAt = Time::time();
    }
    ASSERT_GT(thrownAt, 0);
    // The two waits close in on the 1.5 s: at 1.4 s the hand is still empty, and at 1.55 s it
    // holds a bomb again. The thrown bomb has to land within the first of them.
    Seconds(1.4);
    EXPECT_FALSE(enemy->weapon);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::Bomb);
    EXPECT_EQ(heroHits[0].health, 90);
    Seconds(0.15);
    ASSERT_TRUE(enemy->weapon);
    Seconds(0.6);
    EXPECT_NEAR(enemy->weapon->transform()->localScale().x, 1, 0.01f);

    // Killed with a bomb in hand: it drops as a loose piece.
    game::Bomb* held = enemy->weapon.Get();
    enemy->healthController->TakeDamage({0, 1, 0}, {-1, 0, 0}, 5, game::Method::Player);
    EXPECT_TRUE(held->IsDeactivate);
    EXPECT_EQ(held->gameObject()->layer, game::LayerGame::PIECE_LAYER);
    EXPECT_FALSE(held->rigidbody->isKinematic());
}

TEST_F(TemplateEnemyTest, ALevelPlacesAPatrollingEnemyWithItsOverrides) {
    BuildHero({50, 1, 0});
    // The first point lies 2 units to the left with a delay of 0.2 s, and the second at x = 2 has
    // none. Rotation and direction both say left, which the first leg needs.
    const char* text = R"({
      "version": 1, "name": "Patrol", "hero": {"position": [50, 1, 0]},
      "camera": {"minPos": [0, 0, 0], "maxPos": [0, 10, 0]},
      "geometry": [{"type": "box", "position": [0, -2], "size": [30, 1], "tag": "Ground"}],
      "objects": [{"template": "Enemies/SwordNormalEnemy", "position": [0, 0, 0], "rotation": [0, 270, 0],
                   "overrides": {"movable": true, "direction": "Left",
                                 "points": [{"position": [-2, 0], "delay": 0.2}, {"position": [2, 0]}]}}]
    })";
    game::LevelFile level;
    std::string error;
    ASSERT_TRUE(game::LevelReader::Parse(text, "patrol.json", level, error)) << error;
    GameObject* root = game::LevelBuilder::Build(level, "Patrol", nullptr);
    ASSERT_NE(root, nullptr);
    auto* data = root->GetComponent<game::LevelData>();
    ASSERT_EQ(data->enemies.size(), 1u);
    // The level data holds its enemies under a common base type, so the cast also proves that the
    // template built the sword kind.
    auto* enemy = dynamic_cast<game::SwordNormalEnemy*>(data->enemies[0].Get());
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->isMovable);
    EXPECT_EQ(enemy->BodyDirection(), game::Direction::Left);
    auto* move = enemy->GetComponent<game::MoveEnemy>();
    ASSERT_EQ(move->listNodeData.size(), 2u);
    EXPECT_TRUE(move->enabled());  // a movable enemy patrols from the start
    int arrivals = 0, departures = 0;
    // Added before the first frame runs, so no arrival is missed. The leg to the first point
    // starts with no departure event, which is why one departure is expected below and not two.
    move->OnMoveToPointEnd.AddListener(move, [&](int) { ++arrivals; });
    move->OnMoveToPointStart.AddListener(move, [&](int) { ++departures; });
    float minX = 0;
    // The 360 frames cover the leg to -2, the delay, the turn and part of the way back. The enemy
    // must be past -1.5 by then but not yet at the second point, or a second arrival would be
    // counted.
    for (int i = 0; i < 360; ++i) {
        rt->Frames(1);
        minX = std::min(minX, enemy->transform()->position().x);
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(departures, 1);  // the turn clip's closing event let it go on
    EXPECT_NEAR(minX, -2, 0.02f);
    EXPECT_EQ(enemy->BodyDirection(), game::Direction::Right);  // turned by the clip's events
    EXPECT_GT(enemy->transform()->position().x, -1.5f);
}

// A level file cannot hold references, so a crate names the enemy inside it by its index among the
// level's objects; bursting the crate then lets that enemy out.
TEST_F(TemplateEnemyTest, ALevelsCrateLetsOutTheEnemyItsOccupantNames) {
    BuildHero({50, 1, 0});
    // Makes the object templates known, so that the level builder can find the crate named in the
    // level.
    game::ObjectTemplates::Register();
    // Builds a level of three objects: 0 is a sword enemy, 1 an axe enemy hidden in a crate, and 2
    // the crate. Only the crate's overrides differ between calls. Errors logged while building are
    // appended to errors, while a parse error fails the test directly.
    auto build = [](const json& crateOverrides, std::string& errors) -> GameObject* {
        const json text = {{"version", 1},
                           {"name", "Crate"},
                           {"hero", {{"position", {50, 1, 0}}}},
                           {"camera", {{"minPos", {0, 0, 0}}, {"maxPos", {0, 0, 0}}}},
                           {"geometry", json::array()},
                           {"objects",
                            {{{"template", EnemyTemplates::SWORD}, {"position", {-4, 0, 0}}},
                             {{"template", EnemyTemplates::AXE},
                              {"position", {0, 0, 0}},
                              {"overrides", {{"inWoodenCrate", true}}}},
                             {{"template", game::ObjectTemplates::WoodenCrate},
                              {"position", {0, 0.6, 0}},
                              {"overrides", crateOverrides}}}}};
        game::LevelFile level;
        std::string error;
        EXPECT_TRUE(game::LevelReader::Parse(text.dump(), "crate.json", level, error)) << error;
        // The sink writes to errors by reference, so it is removed as soon as the build is done
        // and hears nothing of what later frames log.
        const int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
            if (l == LogLevel::Error) errors += std::string(m);
        });
        GameObject* root = game::LevelBuilder::Build(level, "Crate", nullptr);
        Log::RemoveSink(sink);
        return root;
    };

    std::string errors;
    // Index 1 is the axe enemy. The sword enemy at 0 is there so that taking just the first enemy
    // of the level would link the wrong one.
    GameObject* root = build({{"occupant", 1}}, errors);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(errors, "");
    auto* crate = root->GetComponentInChildren<game::WoodenCrate>();
    auto* axe = root->GetComponentInChildren<game::AxeNormalEnemy>();
    ASSERT_TRUE(crate && axe);
    EXPECT_EQ(crate->normalEnemy.Get(), axe);
    rt->Frames(2);
    crate->Broken({1, 0, 0}, crate->transform()->position());
    EXPECT_FALSE(axe->isInWoodenCrate);
    EXPECT_TRUE(axe->collider->enabled());

    // What is not an enemy's index is reported with the file and field, and links nothing.
    for (const json& bad : {json(5), json(-1), json(2), json("1")}) {
        SCOPED_TRACE(bad.dump());
        std::string why;
        GameObject* r = build({{"occupant", bad}}, why);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(why.find("crate.json: objects[2].overrides.occupant"), std::string::npos) << why;
        EXPECT_FALSE(r->GetComponentInChildren<game::WoodenCrate>()->normalEnemy);
    }
}

TEST_F(TemplateEnemyTest, EveryKindIsDrawnWithItsWeapon) {
    BuildHero({50, 1, 0});
    OffscreenRenderBackend be(480, 270);
    RenderSystem system(be);
    rt->runtime.AddSystem(&system);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 1.5f, -12});
    cam->AddComponent<Camera>();
    float x = -7.5f;
    for (const char* kind : EnemyTemplates::KINDS) {
        // Spreads the kinds 3 units apart, from x = -7.5 to 7.5, so each has its own column in the
        // picture.
        EnemyTemplates::Build(kind, nullptr, nullptr)->transform()->SetPosition({x, 0, 0});
        x += 3;
    }
    rt->Frames(3);
    // If the variable is set, the picture goes to that folder and stays there. Otherwise it goes
    // to a temporary folder with the process id in its name, so runs side by side do not share it.
    const char* keep = std::getenv("WEBLINE_KEEP_SHOTS");
    const auto dir =
        keep ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / ("webline_enemies_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The request is served by the next frame drawn, so one more frame has to run before the count
    // is read.
    system.RequestScreenshot((dir / "enemies.png").string());
    rt->Frames(1);
    EXPECT_EQ(system.screenshotsSaved, 1);
    // Each body covers the middle of its column; the gaps between them show the background.
    const Rgba8 background = be.GetPixel(240, 5);
    for (int i = 0; i < 6; ++i) {
        // Projects a body's world x to a pixel column. At distance 12 the view is 2 * 12 * 0.57735
        // = 13.86 high and 24.63 wide, about 19.5 pixels a unit, so x = -7.5 gives 240 - 146.1,
        // cut to 93.
        const int px = static_cast<int>(240 + (-7.5f + 3 * i) * 480 / (2 * 12 * 0.57735f * 480 / 270));
        bool drawn = false;
        for (int y = 100; y < 200 && !drawn; ++y) drawn = be.GetPixel(px, y) != background;
        EXPECT_TRUE(drawn) << EnemyTemplates::KINDS[i];
    }
    // Only the temporary folder is deleted, never one that the variable named.
    if (!keep) std::filesystem::remove_all(dir);
    // The runtime was given the address of a local, so the system is taken out before it goes out
    // of scope.
    rt->runtime.RemoveSystem(&system);
}

TEST_F(TemplateEnemyTest, SteadyPatrolsAndSwordFightsAllocateNothing) {
    // A hero without recording listeners: only the enemies' own work is counted.
    hero = GameObject::Create("Hero");
    hero->tag = game::Tag::Player;
    hero->layer = game::LayerGame::PLAYER_LAYER;
    hero->transform()->SetPosition({1.2f, 0.5f, 0});
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<CircleCollider>()->SetRadius(0.4f);
    // Enough health to take hits through the warm-up and the count without dying, which would end
    // the fight.
    hero->AddComponent<game::HealthController>()->SetMaxHealth(1000000, 1000000);
    hero->AddComponent<HeroStandIn>();
    auto* fighter = Spawn<game::SwordNormalEnemy>(EnemyTemplates::SWORD, {0, 0, 0});
    fighter->SetWakeUp(true);
    // The walker patrols between x = -8 and -3, away from the fighter and the hero, so both kinds
    // of work run at the same time.
    const json patrol = {{"movable", true},
                         {"points", {{{"position", {-8, 0}}, {"delay", 0.3}}, {{"position", {-3, 0}}}}}};
    auto* walker = Spawn<game::SwordNormalEnemy>(EnemyTemplates::SWORD, {-5, 0, 0}, patrol);
    walker->SetWakeUp(true);
    Seconds(20);  // warm-up: every state, turn and swing has run at least once
    size_t allocations = 0;
    const int before = hero->GetComponent<game::HealthController>()->CurrentHealth();
    {
        // Counts only inside this block. The result is copied out, so the checks that follow are
        // not part of it.
        testing_support::AllocationCounter counter;
        Seconds(15);
        allocations = counter.Count();
    }
    // Guards the zero below: enemies that had stopped fighting would allocate nothing either.
    EXPECT_LT(hero->GetComponent<game::HealthController>()->CurrentHealth(), before);  // it kept fighting
    EXPECT_EQ(allocations, 0u);
}

// Throwers grow their spent weapon again rather than a new one: the fight goes on without a
// single allocation, and the hand always holds one of the same two weapons.
TEST_F(TemplateEnemyTest, ThrowersRearmWithTheirSpentWeaponsAndAllocateNothing) {
    hero = GameObject::Create("Hero");
    hero->tag = game::Tag::Player;
    hero->layer = game::LayerGame::PLAYER_LAYER;
    hero->transform()->SetPosition({5, 0.5f, 0});
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<CircleCollider>()->SetRadius(0.4f);
    hero->AddComponent<game::HealthController>()->SetMaxHealth(1000000, 1000000);
    hero->AddComponent<HeroStandIn>();
    // The hero at x = 5 is 5 units from the axe thrower and 4 from the bomber, the distances at
    // which the tests above show each of them hitting.
    auto* axer = Spawn<game::AxeNormalEnemy>(EnemyTemplates::AXE, {0, 0, 0});
    auto* bomber = Spawn<game::BombNormalEnemy>(EnemyTemplates::BOMB, {9, 0, 0}, {{"direction", "Left"}});
    axer->SetWakeUp(true);
    bomber->SetWakeUp(true);
    std::vector<GameObject*> axes;
    // Notes each axe object once and skips the frames with an empty hand. A thrower that made a
    // new axe for each throw would push the list past two.
    auto note = [&axes](game::Axe* a) {
        if (a && std::find(axes.begin(), axes.end(), a->gameObject()) == axes.end())
            axes.push_back(a->gameObject());
    };
    for (int i = 0; i < 60 * 20; ++i) {  // warm-up: several throws, landings and regrowths
        rt->Frames(1);
        note(axer->weapon.Get());
    }
    EXPECT_LE(axes.size(), 2u) << "a spent axe is grown again, not replaced";
    const int before = hero->GetComponent<game::HealthController>()->CurrentHealth();
    size_t allocations = 0;
    {
        testing_support::AllocationCounter counter;
        Seconds(10);
        allocations = counter.Count();
    }
    EXPECT_LT(hero->GetComponent<game::HealthController>()->CurrentHealth(), before);  // still throwing
    EXPECT_EQ(allocations, 0u);
    // The count may end while the hand is empty, so up to 180 frames are allowed for the axe to
    // grow back.
    for (int i = 0; i < 60 * 3 && !axer->weapon; ++i) rt->Frames(1);
    ASSERT_TRUE(axer->weapon);
    note(axer->weapon.Get());
    EXPECT_LE(axes.size(), 2u);
    // A used axe has to return to its held state, with its collider off and itself inactive, and
    // not keep the state of its last flight.
    EXPECT_FALSE(axer->weapon->collider.Get()->enabled()) << "held again as built";
    EXPECT_TRUE(axer->weapon->IsDeactivate);
}

TEST_F(TemplateEnemyTest, ABadSettingIsNamedWithItsPathAndTheDefaultApplies) {
    GameObject* go = nullptr;
    {
        // Puts a settings file with two fields of the wrong type in place for this block. The
        // enemy is built inside it, and ResetCache is passed along because settings already read
        // would otherwise hide the file.
        testing_support::ScopedSettings scoped(
            "settings/enemies.json",
            R"({"common":{"damage":10},"kinds":{"GunNormalEnemy":{"damage":"lots",)"
            R"("areas":{"AttackArea":{"radius":[9],"position":[0,1.2]}}}}})",
            EnemyTemplates::ResetCache);
        go = EnemyTemplates::Build(EnemyTemplates::GUN, nullptr, nullptr);
        const std::string file = scoped.Dir() + "/settings/enemies.json: ";
        EXPECT_EQ(scoped.Count(file + "kinds.GunNormalEnemy.damage: expected an integer"), 1);
        EXPECT_EQ(scoped.Count(file + "kinds.GunNormalEnemy.areas.AttackArea.radius: expected a number"), 1);
        // Exactly two messages: one for each bad field and none for the valid ones around them.
        EXPECT_EQ(scoped.logged.size(), 2u);
    }
    auto* e = go->GetComponent<game::GunNormalEnemy>();
    ASSERT_NE(e, nullptr);
    // The bad damage gives way to 10. The bad radius, a list, gives way to 9, while the valid
    // position in the same area still applies, with z as 0 because only two numbers are given.
    EXPECT_EQ(e->damage, 10);
    EXPECT_FLOAT_EQ(e->attackArea->visionRadius, 9);
    EXPECT_EQ(e->attackArea->transform()->localPosition(), (Vec3{0, 1.2f, 0}));
}

}  // namespace
