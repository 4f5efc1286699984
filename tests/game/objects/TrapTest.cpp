/*
 * Places spikes, lasers, kill volumes and healing drops next to recording victims and checks who
 * is hurt, when and how. The main concern is the clock: spikes and the single laser repeat on real
 * time, while the laser couple follows game time, so tests change the time scale to tell them
 * apart. Play and end events are posted by hand to open or close the period in which traps do
 * harm. The last test borrows the enemy fixture to check a real enemy's death.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/LineRenderer.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/enemy/EnemyFixture.h"
#include "game/gameplay/objects/Blood.h"
#include "game/gameplay/objects/KillObject.h"
#include "game/gameplay/objects/Laser.h"
#include "game/gameplay/objects/LaserCouple.h"
#include "game/gameplay/objects/Spike.h"
#include "game/objects/ObjectsFixture.h"
#include "kit/events/EventDispatcher.h"

namespace objects_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kit::EventDispatcherExtension;
using kit::EventID;

class TrapTest : public ObjectsTest {
  protected:
    // Runs `realSeconds` of real time in 60 Hz frames at the given time scale.
    void RunReal(double realSeconds, float scale) {
        // The scale is global and stays set after the call, so later frames of the same test run
        // at it until it is set again.
        engine::Time::SetTimeScale(scale);
        rt->Seconds(realSeconds);
    }
};

TEST_F(TrapTest, SpikesHurtEveryHalfSecondOfRealTimeAndOnlyDuringPlay) {
    GameObject* go = GameObject::Create("Spike");
    go->transform()->SetPosition({0, 0, 0});
    auto* c = go->AddComponent<engine::BoxCollider>();
    // The spikes reach up to y = 0.2 and the hero, 0.6 tall around y = 0.3, reaches down to 0, so
    // the two overlap from the start.
    c->SetSize({2, 0.4f});
    c->SetIsTrigger(true);
    go->AddComponent<game::Spike>();
    std::vector<Blow> blows;
    Hero({0, 0.3f}, &blows);  // standing on them before play starts
    // A full second of contact would give several blows in play; before the start event it must
    // give none.
    RunReal(1, 1);
    EXPECT_TRUE(blows.empty());

    EventDispatcherExtension::PostEvent(this, EventID::PlayGame);
    // At a scale of 0.1 these 1.2 real seconds are only 0.12 s of game time, so an interval on the
    // game clock would give one blow instead of three.
    RunReal(1.2, 0.1f);           // slow motion does not stretch the interval
    ASSERT_EQ(blows.size(), 3u);  // at once, then after 0.5 and 1.0 s
    EXPECT_EQ(blows[0].method, game::Method::Trap);
    // The recorded health is what remains after the blow: 100 - 10 = 90.
    EXPECT_EQ(blows[0].health, 90);
    EXPECT_GT(blows[0].force.y, 0.9f);  // pushed away from the spikes

    EventDispatcherExtension::PostEvent(this, EventID::EndGame);
    // Long enough for three more intervals while the hero still stands there, so the unchanged
    // count shows that the end event stops the harm.
    RunReal(1.5, 1);
    EXPECT_EQ(blows.size(), 3u);
}

TEST_F(TrapTest, ASingleLaserStopsAtTheFirstObstacleAndBurnsEveryTwoSecondsOfRealTime) {
    GameObject* emitter = GameObject::Create("Laser");
    emitter->transform()->SetPosition({-5, 1, 0});
    emitter->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));  // forward along +x
    auto* laser = emitter->AddComponent<game::Laser>();
    laser->lineRenderer = emitter->AddComponent<engine::LineRenderer>();
    laser->fxHit = GameObject::Create("Spark");
    std::vector<Blow> blows;
    Victim(game::Tag::Enemy, {0, 1}, &blows);
    rt->Frames(1);
    // The default victim is 0.8 wide and centred on x = 0, so a beam coming from x = -5 meets it
    // at -0.4.
    EXPECT_NEAR(laser->endPosition.x, -0.4f, 1e-3);  // the enemy's near face
    EXPECT_NEAR(laser->fxHit->transform()->position().x, -0.4f, 1e-3);
    // The first burn already fell in the single frame above. The 4.9 s cover the burns at 2 and 4
    // s but not the one at 6 s; on the game clock only 0.49 s pass.
    RunReal(4.9, 0.1f);
    ASSERT_EQ(blows.size(), 3u);  // at 0, 2 and 4 s of real time
    EXPECT_EQ(blows[0].method, game::Method::Laser);
    // A laser blow carries no push, unlike the spikes' blow.
    EXPECT_EQ(blows[0].force.Magnitude(), 0);
}

TEST_F(TrapTest, ASingleLaserThatHitsNothingDrawsAHundredUnitBeam) {
    GameObject* emitter = GameObject::Create("Laser");
    emitter->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
    auto* laser = emitter->AddComponent<game::Laser>();
    laser->lineRenderer = emitter->AddComponent<engine::LineRenderer>();
    rt->Frames(1);
    // The emitter stands at the origin, so the end point's x equals the beam's length.
    EXPECT_NEAR(laser->endPosition.x, 100, 1e-3);
}

TEST_F(TrapTest, ASingleLaserStillShinesButBurnsNothingOnceTheLevelHasEnded) {
    GameObject* emitter = GameObject::Create("Laser");
    emitter->transform()->SetPosition({-5, 1, 0});
    emitter->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
    auto* laser = emitter->AddComponent<game::Laser>();
    laser->lineRenderer = emitter->AddComponent<engine::LineRenderer>();
    std::vector<Blow> blows;
    Hero({0, 1}, &blows);
    rt->Frames(1);
    // No start event was posted, yet the first burn lands: this laser needs only that the level
    // hasn't ended.
    ASSERT_EQ(blows.size(), 1u);
    EventDispatcherExtension::PostEvent(this, EventID::EndGame);  // the win
    // Time for two further burns, at 2 and 4 s, had the level still been running.
    RunReal(4.5, 1);
    EXPECT_EQ(blows.size(), 1u);
    // A beam that passed through the hero would end at -5 + 100 = 95, so a negative x proves that
    // it is still blocked.
    EXPECT_LT(laser->endPosition.x, 0);  // the beam still stops at the hero
}

// Leaves the couple inactive after wiring it, so each test can still change its links and place
// its victims before activation starts the cycle.
class CoupleTest : public TrapTest {
  protected:
    game::LaserCouple* couple = nullptr;
    engine::BoxRenderer* light = nullptr;
    void SetUp() override {
        TrapTest::SetUp();
        GameObject* go = GameObject::Create("LaserCouple");
        go->SetActive(false);
        couple = go->AddComponent<game::LaserCouple>();
        couple->lineRenderer = go->AddComponent<engine::LineRenderer>();
        GameObject* a = GameObject::Create("Start", go->transform());
        a->transform()->SetPosition({-4, 1, 0});
        GameObject* b = GameObject::Create("End", go->transform());
        b->transform()->SetPosition({4, 1, 0});
        couple->startPoint = a;
        couple->endPoint = b;
        light = a->AddComponent<engine::BoxRenderer>();
        couple->indicatorLightRight = light;
        couple->indicatorLightLeft = b->AddComponent<engine::BoxRenderer>();
        // Counted from activation, green lasts until 1 s, yellow until 2 s and red until 5 s,
        // after which green returns. The waits in the tests are chosen around these limits.
        couple->timeGreen = 1;
        couple->timeYellow = 1;
        couple->timeRed = 3;
    }
};

TEST_F(CoupleTest, ARedCoupleHurtsEveryVictimInTheBeamInOnePassOnItsGameTimeInterval) {
    struct Case {
        // Each wait is divided by the scale, so both cases cover the same game time: 1.9 s becomes
        // 3.8 real seconds at half speed. A couple running on real time would fail the second
        // case.
        float scale;
    } cases[] = {{1}, {0.5f}};
    for (const Case& c : cases) {
        std::vector<Blow> blows;
        // Three kinds of victim stand in line on the beam, which runs from x = -4 to 4 at y = 1.
        // They share one list, so its size is the total number of blows.
        std::vector<GameObject*> victims{Victim(game::Tag::Enemy, {-2, 1}, &blows),
                                         Victim(game::Tag::MiniBoss, {0, 1}, &blows),
                                         Victim(game::Tag::Player, {2, 1}, &blows)};
        couple->gameObject()->SetActive(true);  // restarts at green
        EXPECT_EQ(couple->state, game::LaserState::Green);
        EXPECT_FALSE(couple->lineRenderer->enabled());
        engine::Time::SetTimeScale(c.scale);
        rt->Seconds(1.9 / c.scale);  // green, then yellow: harmless
        EXPECT_EQ(couple->state, game::LaserState::Yellow) << c.scale;
        EXPECT_TRUE(blows.empty()) << c.scale;
        // Game time is now 2.1 s. Red began at 2 s and its first pass comes at once.
        rt->Seconds(0.2 / c.scale);
        EXPECT_EQ(couple->state, game::LaserState::Red) << c.scale;
        EXPECT_TRUE(couple->lineRenderer->enabled());
        EXPECT_EQ(light->color.r, 1);
        EXPECT_EQ(blows.size(), 3u) << c.scale;  // all three in the same pass
        // At 3.9 s the next pass, due two seconds after the first, is still just ahead; the
        // following wait reaches 4.2 s and includes it.
        rt->Seconds(1.8 / c.scale);
        EXPECT_EQ(blows.size(), 3u) << c.scale;
        rt->Seconds(0.3 / c.scale);
        EXPECT_EQ(blows.size(), 6u) << c.scale;  // two seconds of game time later
        // At 5.2 s red is over. A third pass would have been due at about 6 s, so the total stays
        // at six.
        rt->Seconds(1.0 / c.scale);
        EXPECT_EQ(couple->state, game::LaserState::Green) << c.scale;
        EXPECT_EQ(couple->lineRenderer->startWidth, game::LaserCouple::BEAM_WIDTH);
        EXPECT_EQ(blows.size(), 6u) << c.scale;
        couple->gameObject()->SetActive(false);
        // The victims' listeners point to this round's local list, so they must be gone before it
        // is. Switching the couple off also lets the next round start again at green.
        for (GameObject* v : victims) engine::Destroy(v);
        engine::Time::SetTimeScale(1);
        rt->Frames(1);
    }
}

TEST_F(CoupleTest, AMissingLightOnlyWarnsAndTheCycleGoesOn) {
    // Clears one of the two links made in SetUp. The other light must still turn red when the
    // phase changes.
    couple->indicatorLightLeft.Reset();
    couple->gameObject()->SetActive(true);
    rt->Seconds(2.1);
    EXPECT_EQ(couple->state, game::LaserState::Red);
    EXPECT_EQ(light->color.r, 1);
}

TEST_F(CoupleTest, ARedCoupleBurnsNothingOnceTheLevelHasEnded) {
    std::vector<Blow> blows;
    Victim(game::Tag::Player, {0, 1}, &blows);
    couple->gameObject()->SetActive(true);
    EventDispatcherExtension::PostEvent(this, EventID::EndGame);
    // After 4.5 s the couple is in its red phase, and passes at about 2 and 4 s would have hit the
    // hero in play.
    rt->Seconds(4.5);
    EXPECT_EQ(couple->state, game::LaserState::Red);  // the cycle goes on
    EXPECT_TRUE(blows.empty());
}

TEST_F(TrapTest, AKillVolumeRemovesAnEnemyAndLeavesTheRestAlone) {
    GameObject* volume = GameObject::Create("KillZone");
    volume->transform()->SetPosition({0, -10, 0});
    auto* c = volume->AddComponent<engine::BoxCollider>();
    c->SetSize({20, 1});
    c->SetIsTrigger(true);
    volume->AddComponent<game::KillObject>();
    // A Ref tests false once its object is destroyed, which a raw pointer couldn't show. Both
    // victims overlap the volume, whose top is at y = -9.5, so only what they are sets them apart.
    engine::Ref<GameObject> enemy = Victim(game::Tag::Enemy, {0, -9.8f});
    engine::Ref<GameObject> hero = Victim(game::Tag::Player, {3, -9.8f});
    Steps(2);
    EXPECT_FALSE(enemy);
    EXPECT_TRUE(hero);
}

TEST_F(TrapTest, ABloodDropHealsTheHeroOnceAndIsGone) {
    GameObject* drop = GameObject::Create("Blood");
    auto* c = drop->AddComponent<engine::CircleCollider>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(true);
    drop->AddComponent<game::Blood>();
    engine::Ref<GameObject> ref = drop;
    GameObject* hero = Victim(game::Tag::Player, {3, 0});
    auto* health = hero->GetComponent<game::HealthController>();
    // Starting well below full health leaves room for the whole healing amount to show.
    health->currentHealth = 50;
    Steps(1);
    // The hero, 0.4 wide on each side, walks 0.2 a step towards a drop of radius 0.3. They touch
    // once x is below 0.7, after twelve moves, so twenty are ample, and the loop ends as soon as
    // the drop is gone.
    for (int i = 0; i < 20 && ref; ++i) {
        MoveBody(hero, {hero->transform()->position().x - 0.2f, 0});
        Steps(1);
    }
    // One drop is worth ten points: 50 + 10 = 60. Healing twice would show 70.
    EXPECT_EQ(health->currentHealth, 60);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

using KillEnemyTest = enemy_test::EnemyTest;

TEST_F(KillEnemyTest, ALiveEnemyFallingIntoAKillVolumeDiesAndIsCountedBeforeItIsRemoved) {
    engine::Ref<engine::GameObject> go = enemy->gameObject();
    engine::GameObject* volume = engine::GameObject::Create("KillZone");
    // The volume is centred on the enemy, so contact begins without waiting for a real fall.
    volume->transform()->SetPosition(go->transform()->position());
    auto* c = volume->AddComponent<engine::BoxCollider>();
    c->SetSize({4, 4});
    c->SetIsTrigger(true);
    volume->AddComponent<game::KillObject>();
    rt->Frames(3, engine::Time::fixedDeltaTime);
    // Exactly one death event is expected over the three steps, so the enemy goes through its
    // normal death once and isn't just deleted.
    EXPECT_EQ(enemy_test::BusCount::Of(kit::EventID::EnemyDead), 1);
    EXPECT_FALSE(go);
}

}  // namespace
}  // namespace objects_test
