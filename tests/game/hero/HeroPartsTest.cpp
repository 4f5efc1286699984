/*
 * Tests the hero's parts through a running world: animation control, turning, landing, the health
 * bar, the grapple line and the ragdoll. The usual path is to build the room, spawn the hero, send
 * touches or damage, let frames or physics steps pass, and then read the state of the parts. Shots
 * need a physics step after the release before they exist, so many tests run one or wait on a
 * condition. Some tests set the plane direction by hand to begin from a ceiling or to allow
 * another shot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/common/Animation.h"
#include "game/common/GameData.h"
#include "game/common/LayerGame.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/objects/Switch.h"
#include "game/gameplay/player/AnimPlayerController.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/HealthBar.h"
#include "game/gameplay/player/PlaneChecker.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "support/AllocationCounter.h"

namespace hero_test {
namespace {

using engine::Time;
using engine::Vec2;
using engine::Vec3;
using game::PlaneDirection;
using P = game::Animation::Player;

// Reads layer 0. The value is a fraction of the clip, so 0.75 is three quarters of the way
// through.
float StateTime(game::AnimPlayerController* a) {
    return a->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
}
std::string StateName(game::AnimPlayerController* a) {
    return std::string(a->animator->GetCurrentAnimatorStateInfo(0).name());
}

TEST_F(HeroTest, CrossFadeToTheCurrentStateRestartsNothing) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    game::AnimPlayerController* anim = hero->animationController;
    ASSERT_EQ(anim->CurrentAnim(), P::GroundIdle);
    // Moves the idle clip well off its start, so that a restart would show as a drop in time.
    Frames(20);
    const float before = StateTime(anim);
    ASSERT_GT(before, 0.2f);
    // The odd speed is deliberate: the state is already current, so the whole call is dropped and
    // the speed stays at 1 too.
    anim->CrossFade(P::GroundIdle, {.speed = 3});
    EXPECT_FLOAT_EQ(anim->animator->speed, 1.0f);
    EXPECT_GE(StateTime(anim), before);
}

TEST_F(HeroTest, CrossFadesAreLostWhileDisabledAndTheStateResumes) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    game::AnimPlayerController* anim = hero->animationController;
    Frames(10);
    anim->SetEnabled(false);
    EXPECT_TRUE(anim->IsPause());
    const float frozen = StateTime(anim);
    // This request is dropped, not queued: idle is still the current state after the controller is
    // enabled again.
    anim->CrossFade(P::WallIdle);
    Frames(10);
    EXPECT_EQ(anim->CurrentAnim(), P::GroundIdle);
    EXPECT_FLOAT_EQ(StateTime(anim), frozen);
    anim->SetEnabled(true);
    EXPECT_FALSE(anim->IsPause());
    EXPECT_EQ(anim->CurrentAnim(), P::GroundIdle);
    EXPECT_EQ(StateName(anim), P::GroundIdle);
    EXPECT_FLOAT_EQ(StateTime(anim), frozen);  // resumed, not restarted
}

TEST_F(HeroTest, FrozenPlayHoldsThePoseUntilTheNextCrossFade) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    game::AnimPlayerController* anim = hero->animationController;
    anim->Play(P::GroundAim, 0, 0.25f, 0);
    // Half a second of frames would carry a running clip past 0.25, so an unchanged time shows
    // that the pose is held.
    Frames(30);
    EXPECT_EQ(StateName(anim), P::GroundAim);
    EXPECT_FLOAT_EQ(StateTime(anim), 0.25f);
    anim->Play(P::GroundAim, 0, 0.75f, 0);  // the same state again still moves the pose
    EXPECT_FLOAT_EQ(StateTime(anim), 0.75f);
    anim->CrossFade(P::GroundIdle);
    // The cross-fade has to bring the speed back to 1, or the next state would inherit the frozen
    // playback.
    EXPECT_FLOAT_EQ(anim->animator->speed, 1.0f);
}

TEST_F(HeroTest, TurnsTowardsTheFlightAndMirrors) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    EXPECT_EQ(hero->faceDirection, game::Direction::Left);
    EXPECT_FLOAT_EQ(hero->transform()->localScale().x, -1.0f);
    // The turn takes several physics steps; 14 of them, 0.28 s at 0.02 s a step, are enough for it
    // to finish.
    RunFixedSteps(14);
    const float yaw = hero->transform()->localEulerAngles().y;
    // Adding 360 before the remainder makes -90 and 270 equal: both come out as 270.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), 270.0f, 0.1f);
}

TEST_F(HeroTest, LandingNextToAWallKeepsTheBodyClearOfIt) {
    BuildLevel(true);
    // The drag below drifts 60 across for 300 down, or 1.9 over a drop of 9.5. From a hand near x
    // = 8 the line meets the floor near 9.9, which is closer to the wall at 10 than the body's
    // half unit allows.
    SpawnHero({7.75f, 9.5f, 0});
    // Plane directions name the way a surface faces: the floor is Up, the ceiling Down, the left
    // wall Right and the right wall Left.
    hero->currentPlaneDirection = PlaneDirection::Down;
    Drag({60, -300});  // into the floor a little before the right wall
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hero->IsMove(); }, 2));
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::Up);
    const Vec3 p = hero->transform()->position();
    // The line itself must end beyond 9.5; otherwise the body would have needed no shift and the
    // next check would prove nothing.
    ASSERT_GT(hero->LastShot()->stopPosition.x, 9.5f);
    EXPECT_NEAR(p.x, 9.5f, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
}

TEST_F(HeroTest, BarFadesInDrainsTheLostPartAndFadesOut) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    hero->SetMaxHealth(10, 10);
    auto* bar = hero->GetComponentInChildren<game::HealthBar>();
    ASSERT_NE(bar, nullptr);
    // Runs after the health is set, so the bar starts hidden with a maximum of 10.
    bar->Init();
    EXPECT_FLOAT_EQ(bar->maxHealth, 10);
    EXPECT_FLOAT_EQ(bar->frame->color.a, 0);
    hero->healthController->TakeDamage({}, {1, 0, 0}, 5, game::Method::Sword);
    // Losing 5 of 10 takes the new part to 0.5 at once. The old part stays full and red, marking
    // the loss until it drains.
    EXPECT_FLOAT_EQ(bar->newHealth->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->oldHealth->fillAmount(), 1.0f);
    EXPECT_EQ(bar->oldHealth->color.r, 1);
    EXPECT_EQ(bar->oldHealth->color.g, 0);
    // Counted from the hit, the bar is fully shown by 0.55 s, drained by 1.25 s and hidden again
    // by 1.95 s.
    t.Seconds(0.55);
    EXPECT_FLOAT_EQ(bar->frame->color.a, 1);
    EXPECT_FLOAT_EQ(bar->oldHealth->color.a, 1);
    t.Seconds(0.7);
    EXPECT_FLOAT_EQ(bar->oldHealth->fillAmount(), 0.5f);
    t.Seconds(0.7);
    EXPECT_FLOAT_EQ(bar->frame->color.a, 0);
    EXPECT_FLOAT_EQ(bar->newHealth->color.a, 0);
}

TEST_F(HeroTest, BarGrowsToAHealInWhite) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    hero->SetMaxHealth(10, 4);
    auto* bar = hero->GetComponentInChildren<game::HealthBar>();
    bar->Init();
    hero->healthController->Heal(4);
    // A heal swaps the roles. The old part jumps ahead to (4 + 4) / 10 = 0.8 and the new part
    // grows up to it from 0.4.
    EXPECT_FLOAT_EQ(bar->newHealth->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(bar->oldHealth->fillAmount(), 0.8f);
    // Green tells the two colours apart: it is 1 in the white of a heal and 0 in the red of a
    // loss.
    EXPECT_EQ(bar->oldHealth->color.g, 1);
    t.Seconds(1.2);
    EXPECT_FLOAT_EQ(bar->newHealth->fillAmount(), 0.8f);
    t.Seconds(0.6);
    EXPECT_FLOAT_EQ(bar->frame->color.a, 0);
}

TEST_F(HeroTest, TouchDuringACeilingLandingDropsOneUnitFirst) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({0, 300});
    ASSERT_TRUE(RunUntil([&] { return hero->animationController->CurrentAnim() == P::CeilingBounce; }, 1));
    Time::SetTimeScale(0);  // no physics step may move the hero during the touch frame
    Frames(1);
    // Read after a frame at zero time scale, so that just the touch lies between the two heights.
    const float y0 = hero->transform()->position().y;
    input.PointerDown(Centre());
    Frames(1);
    // The whole unit is a direct move made in the touch frame, not distance fallen, and it takes
    // the hero off the ceiling before the fall begins.
    EXPECT_NEAR(hero->transform()->position().y, y0 - 1, 1e-4f);
    EXPECT_TRUE(hero->IsFall());
    EXPECT_FALSE(hero->IsMove());
}

TEST_F(HeroTest, HitUnderACeilingDropsThenAZeroPushEndsAfterASecond) {
    BuildLevel(true);
    SpawnHero({0, 9.5f, 0});
    hero->currentPlaneDirection = PlaneDirection::Down;
    hero->Fall();
    // The drop happens inside the call, before a frame has run, and the hero no longer belongs to
    // a plane.
    EXPECT_NEAR(hero->transform()->position().y, 9.5f - 0.75f, 1e-4f);
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::None);
    // At 0.02 s a step, 45 steps are 0.9 s and 10 more make 1.1 s, so the two checks bracket the
    // one second a hit lasts. The fall outlives the hit.
    RunFixedSteps(45);
    EXPECT_TRUE(hero->IsHit());
    RunFixedSteps(10);
    EXPECT_FALSE(hero->IsHit());
    EXPECT_TRUE(hero->IsFall());
}

TEST_F(HeroTest, AimPoseMirrorsWhenFacingLeftAndTheBarStaysUnmirrored) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->currentPlaneDirection == PlaneDirection::Right; }, 2));
    // Lets the turn finish, since the pose checked below depends on the side the hero faces.
    RunFixedSteps(14);
    ASSERT_EQ(hero->faceDirection, game::Direction::Left);
    input.PointerDown(Centre());
    Frames(1);
    input.PointerMove(Centre() + Vec2{-300, 0});  // angle 90
    Frames(1);
    EXPECT_EQ(StateName(hero->animationController), P::WallAim);
    // Without the mirror the pose would be at 90 / 360 = 0.25, aiming to the opposite side.
    EXPECT_FLOAT_EQ(StateTime(hero->animationController), 0.75f);  // (360 - 90) / 360
    auto* bar = hero->GetComponentInChildren<game::HealthBar>();
    // The world scale includes the hero's -1 on x, so a positive value means that the bar cancels
    // its parent's mirroring.
    EXPECT_GT(bar->transform()->lossyScale().x, 0);
    EXPECT_NEAR(bar->transform()->position().y, hero->transform()->position().y + 0.75f, 1e-4f);
}

TEST_F(HeroTest, SwitchFlipsAtTheShotAndTheHeroStaysPut) {
    BuildLevel(true);
    engine::GameObject* sw = StaticBox("Switch", {-6, 1}, {0.4f, 0.4f});
    sw->tag = game::Tag::Switch;
    auto* lever = sw->AddComponent<game::Switch>();
    SpawnHero({0, 0.5f, 0});
    const Vec3 start = hero->transform()->position();
    input.PointerDown(Centre());
    Frames(1);
    // Rising 16 for 300 across lifts the line by about 0.3 on its way to the switch. From a hand
    // near y = 0.65 it meets the box, which spans 0.8 to 1.2.
    input.PointerMove(Centre() + Vec2{-300, 16});
    Frames(1);
    input.PointerUp(Centre() + Vec2{-300, 16});
    Frames(1);
    // The release just requests a shot; the next physics step fires it.
    RunFixedSteps(1);
    ASSERT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Switch);
    EXPECT_TRUE(lever->IsOn());  // at the shot, before the line is taut
    EXPECT_FALSE(hero->grapplingGun->grappleRope->IsTension());
    // With a switch as the target the shot ends by itself, without a flight, and the hero goes
    // back to idle.
    ASSERT_TRUE(RunUntil([&] { return !hero->IsShooting(); }, 1));
    EXPECT_FALSE(hero->IsMove());
    EXPECT_FALSE(hero->grapplingGun->grappleRope->enabled());
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::GroundIdle);
    Frames(10);
    EXPECT_LT(Vec3::Distance(hero->transform()->position(), start), 1e-4f);
}

TEST_F(HeroTest, TautLinePullsAHookedBoxTowardsTheHand) {
    BuildLevel(true);
    engine::GameObject* box = StaticBox("Box", {-6, 0.4f}, {0.8f, 0.8f});
    box->tag = game::Tag::Box;
    // StaticBox adds a collider alone; the body is what gives the pull a velocity to set.
    auto* body = box->AddComponent<engine::Rigidbody>();
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    RunFixedSteps(1);
    ASSERT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Box);
    // The pull starts with the taut line, not at the shot, so the velocity is read after this
    // wait.
    ASSERT_TRUE(RunUntil([&] { return hero->grapplingGun->grappleRope->IsTension(); }, 1));
    EXPECT_GT(body->velocity().x, 40.0f);  // towards the hero at the rope's pull speed
}

// Both overrides do nothing, which leaves the base class's own behaviour, such as OnDeath, for the
// test to exercise.
struct TestEnemy : game::BaseEnemy {
    void SetCanAttack(bool) override {}
    void SetWakeUp(bool) override {}
};

TEST_F(HeroTest, LineToAnEnemyLandsBehindItAndLetsGoWhenItDies) {
    BuildLevel(true);
    // Spans x from -5.4 to -4.6 and y from 0 to 1.6, so a level line from the hand hits its near
    // face.
    engine::GameObject* enemyGo = StaticBox("Enemy", {-5, 0.8f}, {0.8f, 1.6f});
    enemyGo->tag = game::Tag::Enemy;
    enemyGo->layer = game::LayerGame::ENEMY_LAYER;
    auto* enemy = enemyGo->AddComponent<TestEnemy>();
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    RunFixedSteps(1);
    ASSERT_TRUE(hero->IsShooting());
    const game::ShootData* shot = hero->LastShot();
    EXPECT_EQ(shot->typeTarget, game::TypeObject::Enemy);
    // One shot carries two points: where the line touches the enemy, -5 + 0.4 = -4.6, and where
    // the flight will end.
    EXPECT_NEAR(shot->hitPosition.x, -4.6f, 0.01f);
    EXPECT_NEAR(shot->stopPosition.x, -10.0f, 0.01f);  // the wall behind it
    // Firing adds the gun's handler to the enemy's death event, and the counts below follow it
    // until it is removed.
    EXPECT_EQ(enemy->OnDeath.Count(), 1);
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    EXPECT_EQ(hero->animationController->CurrentAnim(), P::Attack1);

    // A second shot at the same enemy adds a second handler; each only drops the line.
    hero->currentPlaneDirection = PlaneDirection::Up;
    Drag({-300, 0});
    RunFixedSteps(1);
    ASSERT_TRUE(hero->IsShooting());
    EXPECT_EQ(enemy->OnDeath.Count(), 2);
    // Both handlers run here, so dropping a line that is already dropped must do no harm.
    enemy->OnDeath.Invoke();
    EXPECT_FALSE(hero->grapplingGun->grappleRope->enabled());

    engine::Destroy(hero->gameObject());
    // Lets the destruction complete. The gun has to take both of its handlers off by then, or the
    // enemy would call into a dead object.
    Frames(1);
    EXPECT_EQ(enemy->OnDeath.Count(), 0);
    enemy->OnDeath.Invoke();  // reaches no destroyed gun
}

TEST_F(HeroTest, ProbesReportWhatIsThere) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    EXPECT_NE(hero->bottomPlaneChecker->GetData(), nullptr);
    hero->transform()->SetPosition({0, 3, 0});
    // The probe needs a frame to notice the move. At y = 3 the hero is 2.5 above its resting
    // height, out of the probe's reach.
    Frames(1);
    EXPECT_EQ(hero->bottomPlaneChecker->GetData(), nullptr);
}

}  // namespace
}  // namespace hero_test

namespace hero_test {
namespace {

// A second aim-and-fly cycle (after the first has warmed every buffer) allocates nothing.
TEST_F(HeroTest, SteadyAimingAndFlyingAllocateNothing) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    auto cycle = [&](float dx) {
        const Vec2 c = Centre();
        input.PointerDown(c);
        Frames(1);
        // Slides the finger to dx in 20 equal moves, so the aim is recomputed along the way and
        // not just once.
        for (int i = 1; i <= 20; ++i) {
            input.PointerMove(c + Vec2{dx * static_cast<float>(i) / 20.0f, 5});
            Frames(1);
        }
        input.PointerUp(c + Vec2{dx, 5});
        Frames(1);
        RunUntil([&] { return hero->IsMove(); }, 1);
        RunUntil([&] { return !hero->IsMove(); }, 2);
        Frames(40);
    };
    // Warms up in both directions. The measured cycle then crosses from the right wall to the left
    // one.
    cycle(-300);
    cycle(300);
    // The haptics layer keeps a bounded log of requests whose buffer still grows at this point;
    // it is the hero's own work that is measured.
    game::GameData::SetVibrationOn(false);
    testing_support::AllocationCounter counter;
    cycle(-300);
    // Read before vibration is switched back on and before the check, so that neither can add to
    // the count.
    const size_t allocations = counter.Count();
    game::GameData::SetVibrationOn(true);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace hero_test

namespace hero_test {
namespace {

TEST_F(HeroTest, ShootingAgainAfterTheHookedObjectIsGoneWorks) {
    BuildLevel(true);
    // Its near face is at x = -4.6, in the way of the line to the wall, so the hero comes to rest
    // against it.
    engine::GameObject* target = StaticBox("Post", {-5, 0.8f}, {0.8f, 1.6f});
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hero->IsMove(); }, 2));
    engine::Destroy(target);  // takes the line's end marker with it
    // With nothing left to cling to the hero drops; touches count again once it is falling.
    ASSERT_TRUE(RunUntil([&] { return hero->IsHit(); }, 0.2));
    ASSERT_TRUE(RunUntil([&] { return !hero->IsHit(); }, 2));
    Drag({300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hero->IsMove(); }, 2));
    // The right wall faces left, and the body stops half a unit short of x = 10.
    EXPECT_EQ(hero->currentPlaneDirection, PlaneDirection::Left);
    EXPECT_NEAR(hero->transform()->position().x, 9.5f, 0.02f);
}

}  // namespace
}  // namespace hero_test

namespace hero_test {
namespace {

TEST_F(HeroTest, TheSkeletonTravelsWithTheHeroAndFallsApartAtDeath) {
    BuildLevel(true);
    SpawnHero({0, 0.5f, 0});
    Drag({-300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->currentPlaneDirection == PlaneDirection::Right; }, 2));
    engine::Transform* hips = hero->transform()->Find("Model/Armature/Hips");
    ASSERT_NE(hips, nullptr);
    // The hips must have come along to the wall; a skeleton left at the start would be several
    // units away.
    EXPECT_LT(Vec3::Distance(hips->position(), hero->transform()->position()), 0.3f);
    hero->SetMaxHealth(10, 10);
    // The damage equals the full health, so this hit kills and hands the skeleton over to the
    // ragdoll.
    hero->healthController->TakeDamage({}, {1, 0, 0}, 10, game::Method::Sword);
    ASSERT_TRUE(hero->ragdollController->IsActive());
    EXPECT_FALSE(hero->ragdollController->ragdollRigidbodies.empty());
    const float y0 = hips->position().y;
    t.Seconds(0.5);
    EXPECT_LT(hips->position().y, y0 - 0.3f);  // the limp body drops under gravity
}

}  // namespace
}  // namespace hero_test
