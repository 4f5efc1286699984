/*
 * Tests the hero's control cycle from touch to landing, along with hits, death and the speed
 * booster. A touch starts aiming and slows time, a drag sets the angle, and the release leaves a
 * request that the next physics step turns into a shot. The line then goes taut, the hero flies,
 * and it lands in the pose of the surface. Tests measure motion in physics steps, because the time
 * scale changes how much game time a frame covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/common/Animation.h"
#include "game/common/GameData.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/player/AnimPlayerController.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/InputPlayer.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "kit/events/EventDispatcher.h"

namespace hero_test {
namespace {

using engine::Time;
using engine::Vec2;
using engine::Vec3;
using game::PlaneDirection;
using P = game::Animation::Player;

// A shot passes through request, shooting and moving in turn. Checking the movement alone would
// report a landing before the flight had begun.
bool Landed(game::PlayerController* h) {
    return !h->IsMove() && !h->IsShooting() && !h->RequestShoot();
}

TEST_F(HeroTest, TouchSlowsTimeAndShowsTheArrowAtTheHand) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    EXPECT_FALSE(hero->directionArrow->gameObject()->activeSelf());
    input.PointerDown(Centre());
    Frames(1);
    EXPECT_TRUE(hero->IsAim());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_TRUE(hero->directionArrow->gameObject()->activeSelf());
    // On a floor the line and the arrow leave from the left hand.
    EXPECT_LT(Vec3::Distance(hero->directionArrow->position(), hero->gunPointLeft->position()), 1e-4f);
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GroundAim);
    input.PointerMove(Centre() + Vec2{-100, 0});
    Frames(1);
    // A drag to the left is 90 degrees, counted counter-clockwise from straight up, and the arrow
    // takes that angle as its z rotation.
    EXPECT_NEAR(hero->directionArrow->eulerAngles().z, 90, 0.01f);
    input.PointerUp(Centre() + Vec2{-100, 0});
    Frames(1);
    EXPECT_FALSE(hero->directionArrow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

struct AngleCase {
    Vec3 drag;
    int angle;
};

// Left is 90, down 180 and right 270, and a zero drag gives 0. A drag just right of straight up,
// (0.5, 100), is about 359.7 degrees and rounds to 360 instead of wrapping to 0.
TEST(AimAngle, CountsCounterClockwiseFromStraightUp) {
    const AngleCase cases[] = {
        {{0, 0, 0}, 0},     {{0, 100, 0}, 0},      {{-100, 0, 0}, 90},   {{0, -100, 0}, 180},
        {{100, 0, 0}, 270}, {{0.5f, 100, 0}, 360}, {{-100, 100, 0}, 45}, {{100, -100, 0}, 225},
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(game::InputPlayer::AngleOf(c.drag), c.angle) << c.drag.x << "," << c.drag.y;
}

TEST_F(HeroTest, DragAngleReachesTheHeroAndReleaseFiresOnTheNextPhysicsStep) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    const Vec2 c = Centre();
    input.PointerDown(c);
    Frames(1);
    EXPECT_EQ(hero->inputPlayer->Angle(), 0);
    input.PointerMove(c + Vec2{0, -300});
    Frames(1);
    EXPECT_EQ(hero->inputPlayer->Angle(), 180);
    input.PointerMove(c + Vec2{-300, 0});
    Frames(1);
    EXPECT_EQ(hero->inputPlayer->Angle(), 90);
    input.PointerUp(c + Vec2{-300, 0});
    Frames(1);
    ASSERT_TRUE(hero->RequestShoot());
    EXPECT_FALSE(hero->IsShooting());
    const uint64_t steps = Time::fixedStepCount();
    // Several frames may pass without a physics step, and the request has to survive them. The
    // step that changes the count also turns the request into a shot.
    while (Time::fixedStepCount() == steps) {
        EXPECT_TRUE(hero->RequestShoot());
        Frames(1);
    }
    EXPECT_FALSE(hero->RequestShoot());
    EXPECT_TRUE(hero->IsShooting());
    EXPECT_EQ(hero->TargetPlaneDirection(), PlaneDirection::Right);
}

TEST_F(HeroTest, LineBecomesTautWithinAThirdOfASecond) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    RunFixedSteps(1);
    ASSERT_TRUE(hero->IsShooting());
    game::GrappleRope* rope = hero->grapplingGun->grappleRope;
    float frameTime = 0;
    // The one-second cap ends the loop if the line does not go taut, and the check after it then
    // fails.
    while (!rope->IsTension() && frameTime < 1) {
        Frames(1);
        frameTime += Time::deltaTime();
    }
    EXPECT_TRUE(rope->IsTension());
    // Tension is noticed at frame ends, so one frame at 60 per second is allowed on top of the
    // third of a second.
    EXPECT_LE(frameTime, 1.0f / 3.0f + 1.0f / 60.0f);
    EXPECT_TRUE(hero->IsMove());
}

struct LandingCase {
    const char* name;
    Vec3 start;
    PlaneDirection startPlane;
    Vec2 drag;
    PlaneDirection plane;
    Vec2 expected;  // hero origin after landing, ±0.02
    const char* idle;
};
// GoogleTest finds this overload by the argument's namespace and uses it to show a failing case by
// name instead of as raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

// A separate fixture carries the parameter, so the plain HeroTest tests run without one.
class HeroLandingTest : public HeroTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(HeroLandingTest, FliesAtPullSpeedAndLandsInThePoseOfTheSurface) {
    const LandingCase& lc = GetParam();
    BuildLevel(true);
    SpawnHero(lc.start);
    // Set by hand because a start at the ceiling needs the Down plane before the hero can shoot
    // from it.
    hero->currentPlaneDirection = lc.startPlane;
    Drag(lc.drag);
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    // Constant speed: one physics step covers pullSpeed × step (unless the point is nearer).
    auto* body = hero->GetComponent<engine::Rigidbody>();
    const Vec2 before = body->position();
    RunFixedSteps(1);
    const float moved = (body->position() - before).Magnitude();
    // The measured step may have ended the flight and covered a shorter stretch, so the speed is
    // checked while the hero still moves. At speed 50 and 0.02 s a step the full distance is 1
    // unit.
    if (hero->IsMove()) {
        EXPECT_NEAR(moved, hero->pullSpeed * Time::fixedDeltaTime, 1e-3f);
    }
    ASSERT_TRUE(RunUntil([&] { return Landed(hero); }, 2));
    EXPECT_EQ(hero->currentPlaneDirection, lc.plane);
    const Vec3 p = hero->transform()->position();
    EXPECT_NEAR(p.x, lc.expected.x, 0.02f);
    EXPECT_NEAR(p.y, lc.expected.y, 0.02f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_FALSE(hero->grapplingGun->grappleRope->enabled());
    // A landing may play another clip first, so the idle pose is waited for, not expected at once.
    ASSERT_TRUE(RunUntil([&] { return hero->animationController->CurrentAnim() == lc.idle; }, 1));
}

// The hand sits a quarter unit in front of the body, so straight shots land off x = 0.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Surfaces, HeroLandingTest,
    ::testing::Values(
        LandingCase{"LeftWall", {0, 0.5f, 0}, PlaneDirection::Up, {-300, 0}, PlaneDirection::Right, {-9.5f, 0.65f}, P::WallIdle},
        LandingCase{"RightWall", {0, 0.5f, 0}, PlaneDirection::Up, {300, 0}, PlaneDirection::Left, {9.5f, 0.65f}, P::WallIdle},
        LandingCase{"Ceiling", {0, 0.5f, 0}, PlaneDirection::Up, {0, 300}, PlaneDirection::Down, {0.25f, 9.5f}, P::CeilingIdle},
        LandingCase{"Floor", {3, 9.5f, 0}, PlaneDirection::Down, {0, -300}, PlaneDirection::Up, {3.25f, 0.5f}, P::GroundIdle}),
    [](const ::testing::TestParamInfo<LandingCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(HeroTest, TouchInFlightDropsIntoAFallUntilTheFloor) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({0, 300});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    // Four steps of about a unit each leave the hero in mid-air, well short of the nine units to
    // the ceiling.
    RunFixedSteps(4);
    input.PointerDown(Centre());
    Frames(1);
    EXPECT_FALSE(hero->IsMove());
    EXPECT_TRUE(hero->IsFall());
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::None);
    auto* body = hero->GetComponent<engine::Rigidbody>();
    // One step lets the fall speed take hold before the measurement starts.
    RunFixedSteps(1);
    const float y0 = body->position().y;
    RunFixedSteps(5);
    // The fall is steady at 2 units per second, so five steps of 0.02 s cover 0.2 units. The
    // slowed time of the touch does not matter, as steps are counted.
    EXPECT_NEAR(y0 - body->position().y, 5 * 2 * Time::fixedDeltaTime, 1e-4f);
    // A tap releases with a zero drag: nothing is fired and the fall goes on.
    input.PointerUp(Centre());
    Frames(1);
    RunFixedSteps(1);
    EXPECT_FALSE(hero->IsShooting());
    // About four units at 2 per second take some two seconds, well within the limit.
    ASSERT_TRUE(RunUntil([&] { return !hero->IsFall(); }, 6));
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::Up);
    EXPECT_GT(hero->transform()->position().y, 0.45f);  // above the floor, not in it
    EXPECT_LT(hero->transform()->position().y, 0.6f);
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GroundIdle);
}

TEST_F(HeroTest, HitKnocksBackProtectsThenFalls) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    hero->SetMaxHealth(30, 30);
    game::HealthController* health = hero->healthController;
    health->TakeDamage({0, 0, 0}, {1, 1, 0}, 10, game::Method::Sword);
    EXPECT_TRUE(hero->IsHit());
    EXPECT_TRUE(hero->IsFall());
    EXPECT_TRUE(health->isProtected);
    EXPECT_EQ(game::GameData::CurrentHealth(), 20);
    EXPECT_FALSE(hero->animationController->enabled());
    // The hit clip has to be chosen before the controller is disabled, since a cross-fade on a
    // disabled one is dropped.
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GetHit);
    health->TakeDamage({0, 0, 0}, {1, 0, 0}, 10, game::Method::Sword);
    // The second hit lands during the first one's protection, so health stays at 30 - 10 = 20.
    EXPECT_EQ(health->currentHealth, 20);  // protected

    const Vec3 start = hero->transform()->position();
    RunFixedSteps(50);  // 1 s of game time
    const Vec3 mid = hero->transform()->position();
    EXPECT_GT(mid.x - start.x, 0.5f);
    EXPECT_GT(mid.y - start.y, 0.5f);
    // Protection and the paused animation end together with the hit, while the fall goes on until
    // the floor.
    ASSERT_TRUE(RunUntil([&] { return !hero->IsHit(); }, 2));
    EXPECT_FALSE(health->isProtected);
    EXPECT_TRUE(hero->animationController->enabled());
    EXPECT_TRUE(hero->IsFall());
    ASSERT_TRUE(RunUntil([&] { return !hero->IsFall(); }, 2));
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::Up);
    EXPECT_TRUE(deaths->methods.empty());
}

TEST_F(HeroTest, HitWhileAimingCancelsTheShot) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    input.PointerDown(Centre());
    Frames(1);
    // The hit comes between press and release, so the release that follows must not count as a
    // shot.
    hero->GetHit({}, {0, 0, 0});
    input.PointerUp(Centre() + Vec2{-300, 0});
    Frames(1);
    // A pending request would fire on the first step, so two steps are enough to show that there
    // was none.
    RunFixedSteps(2);
    EXPECT_FALSE(hero->IsShooting());
    EXPECT_FALSE(hero->RequestShoot());
}

TEST_F(HeroTest, FatalHitTurnsOnTheRagdollAndPostsTheMethod) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    hero->SetMaxHealth(10, 10);
    input.PointerDown(Centre());
    Frames(1);
    // Makes sure time is slowed before the hit; otherwise the last check would pass without
    // anything being restored.
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.1f);
    hero->healthController->TakeDamage({0, 0, 0}, {1, 0, 0}, 10, game::Method::Gun);
    EXPECT_TRUE(hero->IsDeath());
    EXPECT_FALSE(hero->enabled());
    EXPECT_FALSE(hero->animationController->enabled());
    EXPECT_TRUE(hero->ragdollController->IsActive());
    ASSERT_EQ(deaths->methods.size(), 1u);
    EXPECT_EQ(deaths->methods[0], game::Method::Gun);
    // The finger is still down and the hero is disabled, yet the slowed time has to be given back.
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HeroTest, MissedShotFiresNothingAndShowsIdleAgain) {
    // Without a ceiling the upward line has nothing to meet.
    BuildLevel(false);
    SpawnHero({0, 0.5f, 0});
    Drag({0, 300});
    // The aim pose stays after the release, because the miss is not known until the physics step.
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GroundAim);
    RunFixedSteps(1);
    EXPECT_FALSE(hero->IsShooting());
    EXPECT_EQ(hero->LastShot(), nullptr);
    EXPECT_FALSE(hero->grapplingGun->grappleRope->enabled());
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GroundIdle);
    // The aim pose is held frozen, so going back to idle must also restore the playback speed.
    EXPECT_FLOAT_EQ(hero->animationController->animator->speed, 1.0f);
}

TEST_F(HeroTest, BoosterSpeedsTheLineAndShowsTheTrail) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    auto* trail = hero->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting);
    // The event's flag switches the booster: true raises the line speed from 70 to 100, and false
    // brings back exactly 70.
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::UseBoosterSpeed, kit::EventParam{true});
    EXPECT_FLOAT_EQ(hero->grapplingGun->grappleRope->fireSpeed, 100);
    EXPECT_TRUE(trail->emitting);
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::UseBoosterSpeed, kit::EventParam{false});
    EXPECT_FLOAT_EQ(hero->grapplingGun->grappleRope->fireSpeed, 70);
    EXPECT_FALSE(trail->emitting);
}

}  // namespace
}  // namespace hero_test
