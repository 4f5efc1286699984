/*
 * Follows a normal enemy from a blow to its death and removal, and checks which hero contacts
 * hurt, when attacks are allowed, how turning and losing ground behave, and how a mini boss tells
 * a wound from a kill. Blows come either from a hero body stepped into the enemy or straight from
 * the health controller. Results are read from the enemy's parts, the effect pools, the recorded
 * hit points and the bus counts. Physics-driven checks advance in fixed steps, because contacts
 * are only found while the simulation runs.
 */
#include <cmath>

#include "EnemyFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "game/common/Method.h"
#include "game/gameplay/miniboss/BaseMiniBoss.h"

using namespace engine;
using namespace enemy_test;
using kit::EventID;

namespace {

TEST_F(EnemyTest, AFlungHeroKillsAOneHealthEnemyWithTheWholeDeathSequence) {
    int onDeath = 0;
    double diedAt = -1;
    enemy->OnDeath.AddListener(enemy, [&] {
        ++onDeath;
        diedAt = Time::time();
    });
    BuildHero({-3, 0});
    // Forty steps of 0.1 carry the hero from x = -3 to x = 1. Its radius of 0.4 meets the enemy's
    // left side at -0.5 when it is near x = -0.9, so it goes on through the enemy well after the
    // hit.
    FlyHeroInto();

    ASSERT_TRUE(enemy->isDied);
    // Exactly one hit although the hero kept moving through the body. This has to be an ASSERT,
    // since hitPoints[0] is read below.
    ASSERT_EQ(hitPoints.size(), 1u);
    EXPECT_EQ(health->CurrentHealth(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);  // the slow-motion beat
    EXPECT_TRUE(gray->HasGrayMaterial());
    EXPECT_FALSE(enemy->enabled());
    EXPECT_FALSE(enemy->collider->enabled());
    EXPECT_FALSE(enemy->animController->enabled());
    EXPECT_TRUE(enemy->rigidbody->isKinematic());
    EXPECT_TRUE(ragdoll->IsActive());
    for (auto& rb : ragdoll->ragdollRigidbodies) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_GT(rb->velocity().x, 5.0f);  // the blow went the way the hero flew, ×20
        EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
    }
    EXPECT_EQ(BusCount::Of(EventID::EnemyDead), 1);
    EXPECT_EQ(onDeath, 1);

    // Blood where the hero struck, pointing the way it flew; the death burst 0.8 above, at depth -2.
    GameObject* blood = ActiveIn(game::FxBloodProvider::Instance());
    ASSERT_NE(blood, nullptr);
    EXPECT_NEAR(blood->transform()->position().x, hitPoints[0].x, 1e-4f);
    GameObject* fx = ActiveIn(game::FxHitProvider::Instance());
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform()->position().x, hitPoints[0].x, 1e-4f);
    EXPECT_NEAR(fx->transform()->position().y, hitPoints[0].y + 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(fx->transform()->position().z, -2.0f);

    // Further blows change nothing; the body goes 3.25 s of game time after death.
    health->TakeDamage({}, {1, 0, 0}, 5, game::Method::Sword);
    EXPECT_EQ(BusCount::Of(EventID::EnemyDead), 1);
    EXPECT_EQ(onDeath, 1);
    while (enemy->gameObject()->activeSelf() && Time::time() - diedAt < 10) rt->Frames(1);
    // The loop ends when the body is switched off or after 10 seconds of game time. The delay is
    // measured on the game clock, as diedAt was, so slow motion does not change the expected 3.25.
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_NEAR(Time::time() - diedAt, 3.25, 0.02);
    // The skeleton has shrunk to almost nothing by the time the object is switched off.
    EXPECT_LT(root->transform()->localScale().x, 0.01f);
}

// A contact hurts only if the hero is moving and not dead. The fall flag alone does no harm, and
// it does not cancel the harm of a moving hero.
TEST_F(EnemyTest, AFallingHeroOrADeadOneDoesNoHarm) {
    struct Case {
        bool fall, move, death;
        bool hurts;
    } cases[] = {
        {true, false, false, false},  // dropping onto it
        {false, true, true, false},   // dead
        {true, true, false, true},    // flung, even while marked falling
    };
    for (const auto& c : cases) {
        // One enemy serves all three cases, so its health is refilled each time. With 10 points a
        // one-point hit leaves 9 and cannot kill it.
        health->SetMaxHealth(10, 10);
        hitPoints.clear();
        enemy->transform()->SetPosition({0, 0, 0});  // the last hero may have pushed it
        enemy->rigidbody->SetVelocity({});
        BuildHero({-3, 0});
        // BuildHero leaves the hero marked as moving, so the flags must be set after it and before
        // the flight.
        heroState->fall = c.fall;
        heroState->move = c.move;
        heroState->death = c.death;
        // Thirty steps bring the hero from x = -3 to the enemy's centre at 0, deep enough for a
        // contact in every case.
        FlyHeroInto(30);
        EXPECT_EQ(!hitPoints.empty(), c.hurts) << c.fall << c.move << c.death;
        EXPECT_EQ(health->CurrentHealth(), c.hurts ? 9 : 10);
        Destroy(hero);
        // Lets the destroyed hero leave the scene before the next one is built.
        rt->Frames(2, Time::fixedDeltaTime);
    }
    EXPECT_FALSE(enemy->isDied);
}

TEST_F(EnemyTest, WakeSleepAndTheHeroesDeathSwitchAttacks) {
    EXPECT_FALSE(enemy->canAttack);  // asleep
    enemy->SetWakeUp(true);
    EXPECT_TRUE(enemy->canAttack);
    // The hero's death stops attacks without putting the enemy to sleep, so a revive alone is
    // enough to allow them again.
    kit::EventDispatcher::Instance()->PostEvent(EventID::PlayerDied, std::string("Sword"));
    EXPECT_FALSE(enemy->canAttack);
    kit::EventDispatcher::Instance()->PostEvent(EventID::PlayerRevive);
    EXPECT_TRUE(enemy->canAttack);
    enemy->isPlayerInAreaAttack = true;
    // Disabling drops both the permission to attack and the memory of a player in the area, so
    // neither is stale when the enemy returns.
    enemy->SetEnabled(false);
    EXPECT_FALSE(enemy->canAttack);
    EXPECT_FALSE(enemy->isPlayerInAreaAttack);
    kit::EventDispatcher::Instance()->PostEvent(EventID::PlayerRevive);
    EXPECT_FALSE(enemy->canAttack);  // no longer listening
    // Being awake survives the disable, so no second SetWakeUp is needed.
    enemy->SetEnabled(true);
    EXPECT_TRUE(enemy->canAttack);  // awake: attacks again
}

TEST_F(EnemyTest, KilledWhileAsleepStillCountsAndPlaysTheHitSoundWithALightImpact) {
    // Empties the haptics record, so the single entry found below can only come from this kill.
    Haptics::TakeRecorded();
    // The enemy was never woken. The blow has no direction and takes 10 from 1 health, leaving -9.
    health->TakeDamage({2, 1, 0}, {}, 10, game::Method::Bomb);
    EXPECT_TRUE(enemy->isDied);
    EXPECT_EQ(health->CurrentHealth(), -9);
    EXPECT_EQ(BusCount::Of(EventID::EnemyDead), 1);
    auto haptics = Haptics::TakeRecorded();
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0].preset, "light_impact");
}

TEST_F(EnemyTest, TurningFlipsTheAttackConeAndTheFallAnimationWaitsForTheLastGround) {
    game::Detect* area = enemy->attackArea.Get();
    enemy->FlipBody();
    EXPECT_EQ(enemy->BodyDirection(), game::Direction::Left);
    EXPECT_FLOAT_EQ(area->direction.x, -1.0f);
    // Setting the direction it already has must leave the cone alone; a second flip would point it
    // right again.
    enemy->SetBodyDirection(game::Direction::Left);
    EXPECT_FLOAT_EQ(area->direction.x, -1.0f);
    // The face was still turned right after FlipBody, so one flip brings it left. Face and body
    // turn independently.
    enemy->FlipFace();
    EXPECT_EQ(enemy->FaceDirection(), game::Direction::Left);
    EXPECT_EQ(enemy->BodyDirection(), game::Direction::Left);

    // Two floors under it: leaving one keeps it grounded, leaving both starts the fall.
    auto floor = [](const char* name, float x) {
        GameObject* g = GameObject::Create(name);
        g->tag = game::Tag::Ground;
        g->transform()->SetPosition({x, -1.5f, 0});
        // Each floor is 1.2 wide with its top at y = -1, level with the bottom of the
        // two-unit-high enemy. They span -1.1 to 0.1 and -0.1 to 1.1, so the enemy, from -0.5 to
        // 0.5, stands on both.
        g->AddComponent<BoxCollider>()->SetSize({1.2f, 1});
        return g;
    };
    // The fixture turns gravity off, so it is restored here to make the enemy rest on the floors.
    // Frozen rotation keeps it upright when one of them goes.
    enemy->rigidbody->SetGravityScale(1);
    enemy->rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* a = floor("FloorA", -0.5f);
    GameObject* b = floor("FloorB", 0.5f);
    rt->Frames(30, Time::fixedDeltaTime);
    EXPECT_EQ(enemy->grounds.size(), 2u);
    EXPECT_FALSE(enemy->animController->Fall);
    // Switching a floor off must remove it from grounds, although neither body moved away. The
    // other floor still supports the enemy's centre.
    a->SetActive(false);
    rt->Frames(5, Time::fixedDeltaTime);
    EXPECT_EQ(enemy->grounds.size(), 1u);
    EXPECT_FALSE(enemy->animController->Fall);
    b->SetActive(false);
    rt->Frames(5, Time::fixedDeltaTime);
    EXPECT_TRUE(enemy->grounds.empty());
    EXPECT_TRUE(enemy->animController->Fall);
}

struct TestBoss : game::BaseMiniBoss {};

TEST_F(EnemyTest, AMiniBossRaisesOnGetHitForEachBlowThatDoesNotKill) {
    GameObject* go = GameObject::Create("Boss");
    go->SetActive(false);
    auto* hc = go->AddComponent<game::HealthController>();
    hc->SetMaxHealth(20, 20);
    auto* area = GameObject::Create("Area", go->transform())->AddComponent<game::Detect>();
    auto* boss = go->AddComponent<TestBoss>();
    boss->healthController = hc;
    boss->attackArea = area;
    go->SetActive(true);
    rt->Frames(1);
    int gotHit = 0, died = 0;
    boss->OnGetHit.AddListener(boss, [&] { ++gotHit; });
    boss->OnDeath.AddListener(boss, [&] { ++died; });
    EXPECT_FALSE(area->enabled());  // asleep: no attack area
    boss->SetWakeUp(true);
    EXPECT_TRUE(area->enabled());
    // The first blow takes 20 to 10 and raises OnGetHit; the second reaches 0, which counts as
    // death and raises only OnDeath.
    hc->TakeDamage({}, {1, 0, 0}, 10, game::Method::Player);
    hc->TakeDamage({}, {1, 0, 0}, 10, game::Method::Player);
    EXPECT_EQ(gotHit, 1);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(area->enabled());
}

}  // namespace
