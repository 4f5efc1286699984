/*
 * Checks how the camera follows a hero's height, pulls back for the speed booster and zooms in
 * after a win, and how the backdrop and speed lines go along with it. The rig builds a camera and
 * a hero on its own runtime; tests move the hero or start a camera routine, advance time, then
 * read position, depth and field of view. Routines that run on physics steps are timed with
 * FixedSteps, where one frame is one step of 0.02 s. Depth is kept in posZ first and reaches the
 * transform in a later frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/camera/SpeedLines.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/common/Rotation.h"
#include "kit/events/EventDispatcher.h"
#include "support/TestRuntime.h"

using engine::Vec3;
using game::CameraFollow;

namespace {

// Stands in for the hero's controller: only whether it is flying matters to the camera.
struct FlyingHero : engine::Component, game::HeroState {
    bool isMove = false;
    bool IsDeath() const override { return false; }
    bool IsMove() const override { return isMove; }
    bool IsFall() const override { return false; }
    Vec3 MoveDirection() const override { return {}; }
    engine::Transform* BodyCenter() const override { return nullptr; }
};

// A camera on a portrait screen of the given shape, and a hero it can follow.
class CameraRig : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size is global, so it is saved here and put back in TearDown for the tests
        // that follow.
        savedW = engine::Screen::width();
        savedH = engine::Screen::height();
        // Set before the camera and its follower exist, so that both start out with this shape.
        engine::Camera::SetScreenSize(500, 1000);  // aspect 0.5
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<engine::Camera>();
        follow = go->AddComponent<CameraFollow>();
        heroGo = engine::GameObject::Create("Hero");
        hero = heroGo->AddComponent<FlyingHero>();
    }
    void TearDown() override { engine::Camera::SetScreenSize(savedW, savedH); }
    void Frames(int n) { rt.Frames(n); }
    void Seconds(double s) { rt.Seconds(s); }
    // One fixed step per frame at 50 Hz keeps the physics-step routines easy to count.
    void FixedSteps(int n) { rt.Frames(n, 0.02); }

    testing_support::TestRuntime rt;
    int savedW = 1080, savedH = 1920;
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    engine::GameObject* heroGo = nullptr;
    FlyingHero* hero = nullptr;
};

}  // namespace

TEST_F(CameraRig, HalfAspectShowsTwentyThreeUnitsAndPullsTheLimitsInByFourPointSix) {
    EXPECT_FLOAT_EQ(follow->MaximumVisibleHeight(), 23.0f);
    follow->SetRange({1, 0, 2}, {3, 50, 4});
    // The inset is a fifth of the visible height: 23 * 0.2 = 4.6. It is added to the lower limit,
    // 0 + 4.6, and taken from the upper one, 50 - 4.6 = 45.4.
    EXPECT_NEAR(follow->minValues.y, 4.6f, 1e-5);
    EXPECT_NEAR(follow->maxValues.y, 45.4f, 1e-5);
    EXPECT_FLOAT_EQ(follow->minValues.x, 1) << "other coordinates are stored unchanged";

    // The normal distance shows 11.5 units across, the pulled-back one 14.
    EXPECT_NEAR(camera->VisibleWidthAt(-follow->defaultPosZ), 11.5f, 1e-3);
    // Depths are negative z values, so they are negated to get a distance. At aspect 0.5, a width
    // of 14 means a visible height of 28.
    EXPECT_NEAR(camera->VisibleWidthAt(-follow->minPosZ), 14.0f, 1e-3);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
}

TEST_F(CameraRig, FollowsHeightOnlyWithinTheLimitsAndReportsEachMove) {
    follow->SetRange({0, 0, 0}, {0, 50, 0});
    follow->SetTarget(heroGo->transform());
    heroGo->transform()->SetPosition({3, 20, 0});
    int calls = 0;
    float travelled = 0;
    follow->AddOnMove(this, [&](Vec3 d) {
        ++calls;
        travelled += d.y;
    });
    Frames(1);
    Vec3 p = follow->transform()->position();
    // The hero at 20 gives a goal of 25, and the camera starts at 0, so the first frame moves it
    // by 3.125. The hero's x of 3 is ignored.
    EXPECT_NEAR(p.y, 25 * 0.125f, 1e-4) << "an eighth of the way to hero + 5";
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.z, follow->defaultPosZ);
    // Each frame leaves 7/8 of the remaining distance, so after 200 more the camera has
    // practically arrived. The listener is still called in every frame, which makes 201 calls.
    Frames(200);
    EXPECT_NEAR(follow->transform()->position().y, 25, 1e-3);
    EXPECT_NEAR(travelled, 25, 1e-3);
    EXPECT_EQ(calls, 201);

    // The goal would be -25, below the lower limit of 4.6; the later height of 90 gives 95, above
    // the upper limit of 45.4.
    heroGo->transform()->SetPosition({0, -30, 0});
    Frames(300);
    EXPECT_NEAR(follow->transform()->position().y, 4.6f, 1e-3) << "held at the lower limit";
    heroGo->transform()->SetPosition({0, 90, 0});
    Frames(300);
    EXPECT_NEAR(follow->transform()->position().y, 45.4f, 1e-3) << "held at the upper limit";

    follow->RemoveOnMove(this);
    follow->ResetCamera(false);
    const Vec3 held = follow->transform()->position();
    heroGo->transform()->SetPosition({0, 10, 0});
    Frames(30);
    EXPECT_EQ(follow->transform()->position(), held) << "following is off";
    // 201 + 300 + 300 calls: none were added after the listener was removed.
    EXPECT_EQ(calls, 801);
}

TEST_F(CameraRig, ASecondPullBackStopsTheFirst) {
    follow->SetTarget(heroGo->transform());
    follow->SetEnableCameraSpeed(true);
    FixedSteps(10);  // 0.2 s of a 0.5 s pull-back
    const float mid = follow->posZ;
    EXPECT_LT(mid, follow->defaultPosZ);
    EXPECT_GT(mid, follow->minPosZ);

    // The new call starts one routine and stops one, so the number of active routines must not
    // change.
    const size_t before = rt.runtime.Routines().ActiveCount();
    follow->SetEnableCameraSpeed(false);
    EXPECT_EQ(rt.runtime.Routines().ActiveCount(), before) << "the earlier pull-back was stopped";
    float last = follow->posZ;
    // The depth now climbs back to its default. A leftover pull-back would drag it down again in
    // some step, so every step is compared with the one before. Thirty steps are 0.6 s, longer
    // than the half second needed.
    for (int i = 0; i < 30; ++i) {
        FixedSteps(1);
        EXPECT_GE(follow->posZ, last) << "only the latest routine moves the depth, step " << i;
        last = follow->posZ;
    }
    EXPECT_FLOAT_EQ(follow->posZ, follow->defaultPosZ);
    EXPECT_FALSE(follow->IsSpeedZooming());
}

TEST_F(CameraRig, PullBackTakesHalfASecondOfPhysicsStepsAndANewTargetResetsTheDepth) {
    follow->SetTarget(heroGo->transform());
    follow->SetEnableCameraSpeed(true);
    // Half a second is 25 steps of 0.02 s. With the one run at the call this makes 23, so the
    // depth is not there yet; three more complete it.
    FixedSteps(22);  // the first step runs at the call
    EXPECT_GT(follow->posZ, follow->minPosZ);
    FixedSteps(3);
    EXPECT_FLOAT_EQ(follow->posZ, follow->minPosZ);
    Frames(2);
    EXPECT_FLOAT_EQ(follow->transform()->position().z, follow->minPosZ);

    auto* next = engine::GameObject::Create("NextHero");
    follow->SetTarget(next->transform());
    // The new target resets the stored depth at once, while the transform takes it over in the
    // next frame.
    EXPECT_FLOAT_EQ(follow->posZ, follow->defaultPosZ);
    Frames(1);
    EXPECT_FLOAT_EQ(follow->transform()->position().z, follow->defaultPosZ);
}

TEST_F(CameraRig, WinZoomWaitsForAMovingHeroThenFliesToItAndNarrowsTheView) {
    // The limits are far out so that they do not hold the camera back in this test.
    follow->SetRange({0, -100, 0}, {0, 100, 0});
    follow->SetTarget(heroGo->transform());
    heroGo->transform()->SetPosition({2, 6, 0});
    Frames(120);
    hero->isMove = true;
    int finished = 0;
    // Following is switched off first, so any movement from here on comes from the zoom.
    follow->ResetCamera(false);
    follow->ZoomTarget(1, [&] { ++finished; });
    const Vec3 before = follow->transform()->position();
    // For a hero at rest this would be long enough for the whole zoom, so an unchanged camera
    // shows that it is still waiting.
    Seconds(1.5);  // the half second, then one more second of flight
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(follow->transform()->position(), before) << "still waiting for the hero to land";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);

    hero->isMove = false;
    // 26 steps are 0.52 s, about half of the one-second zoom, so the view lies between 20 and 8
    // degrees. The next 30 steps bring the total to 1.12 s and finish it.
    FixedSteps(26);  // notices the landing, then half of the zoom
    EXPECT_EQ(finished, 0);
    EXPECT_GT(camera->fieldOfView, 8.0f);
    EXPECT_LT(camera->fieldOfView, 20.0f);
    FixedSteps(30);
    EXPECT_EQ(finished, 1);
    // The zoom ends exactly on the hero's x and y, without the 5 units that following adds to the
    // height, and keeps the stored depth.
    EXPECT_EQ(follow->transform()->position(), (Vec3{2, 6, follow->posZ}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 8.0f);

    follow->ResetCamera(true);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
    EXPECT_TRUE(follow->IsFollowing());
}

TEST_F(CameraRig, WinZoomStopsWaitingForAHeroThatNeverLands) {
    follow->SetTarget(heroGo->transform());
    hero->isMove = true;  // blocked short of its landing point for good
    int finished = 0;
    follow->ResetCamera(false);
    follow->ZoomTarget(1, [&] { ++finished; });
    // Stops 0.1 s before the longest wait runs out. The 1.2 s after that cover this rest and the
    // one-second zoom.
    Seconds(0.5 + game::CameraFollow::MAX_LANDING_WAIT - 0.1);
    EXPECT_EQ(finished, 0);
    Seconds(1.2);
    EXPECT_EQ(finished, 1) << "the win popup may not wait on an endless flight";
}

TEST_F(CameraRig, WinZoomHoldsHalfASecondEvenForAStillHero) {
    follow->SetTarget(heroGo->transform());
    int finished = 0;
    // Here ResetCamera was not called first, so the zoom itself must switch following off.
    follow->ZoomTarget(1, [&] { ++finished; });
    EXPECT_FALSE(follow->IsFollowing());
    // The hold of 0.5 s and the zoom of 1 s end at 1.5 s; the two checks fall at 1.45 s and 1.55
    // s.
    Seconds(1.45);
    EXPECT_EQ(finished, 0);
    Seconds(0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraRig, BackdropRisesAtEightyPercentOfTheCameraFromThePlayStart) {
    follow->SetRange({0, -100, 0}, {0, 100, 0});
    follow->SetTarget(heroGo->transform());
    auto* bg = engine::GameObject::Create("Background")->AddComponent<game::Background>();
    Frames(1);
    heroGo->transform()->SetPosition({0, 10, 0});
    // The camera climbs during these frames, yet the backdrop must stay where it is.
    Frames(60);
    EXPECT_FLOAT_EQ(bg->transform()->position().y, 0) << "not before play starts";

    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PlayGame);
    // The 0.8 ratio is measured after both posts, so a backdrop that moved twice per camera step
    // would fail it.
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PlayGame);  // subscribes once
    EXPECT_TRUE(bg->isMove);
    // Travel counts from the moment play starts. The camera goes from about 15 to about 45, so the
    // backdrop rises by about 24, whatever the camera did earlier.
    const float camStart = follow->transform()->position().y;
    heroGo->transform()->SetPosition({0, 40, 0});
    Frames(120);
    const float travel = follow->transform()->position().y - camStart;
    EXPECT_GT(travel, 10);
    EXPECT_NEAR(bg->transform()->position().y, 0.8f * travel, 1e-3);

    // Disabling the backdrop takes its listener off the camera but leaves its own isMove flag set.
    bg->gameObject()->SetActive(false);
    EXPECT_FALSE(follow->HasOnMove());
    EXPECT_TRUE(bg->isMove);
}

TEST_F(CameraRig, RotationSpinsAtItsRateInGameTime) {
    auto* r = engine::GameObject::Create("Saw")->AddComponent<game::Rotation>();
    Frames(1);
    Seconds(1);
    // Adding a full turn before the remainder brings a negative angle into the range 0 to 360, so
    // it can be compared with 45 degrees after one second.
    EXPECT_NEAR(std::fmod(r->transform()->eulerAngles().z + 360.0f, 360.0f), 45.0f, 1.0f);
}

// The booster's lines are drawn over the level in both camera depths and only while it runs.
TEST_F(CameraRig, SpeedLinesShowOnlyWhilePulledBack) {
    // Matches the size of the offscreen image below.
    engine::Camera::SetScreenSize(270, 480);
    follow->fxSpeed = game::SpeedLines::Create(follow->transform());
    follow->SetTarget(heroGo->transform());
    engine::OffscreenRenderBackend backend(270, 480);
    ASSERT_TRUE(backend.IsOk());
    engine::RenderSystem render(backend);
    camera->backgroundColor = {0, 0, 0, 1};
    // Renders a frame and samples every second pixel in both directions. The background is black,
    // so a red value above 120 means something bright was drawn there.
    auto brightPixels = [&] {
        render.RenderFrame();
        int n = 0;
        for (int y = 0; y < 480; y += 2)
            for (int x = 0; x < 270; x += 2) n += backend.GetPixel(x, y).r > 120;
        return n;
    };
    Frames(5);
    EXPECT_EQ(brightPixels(), 0);

    follow->SetEnableCameraSpeed(true);
    FixedSteps(30);  // pulled all the way back
    EXPECT_FLOAT_EQ(follow->posZ, follow->minPosZ);
    EXPECT_TRUE(follow->fxSpeed.Get()->isEmitting());
    // In front of the play plane, so the level never hides them.
    EXPECT_LT(follow->fxSpeed.Get()->transform()->position().z, 0.0f);
    EXPECT_GT(brightPixels(), 40);

    follow->SetEnableCameraSpeed(false);
    // 60 steps are 1.2 s: half a second for the depth to return, the rest for lines already in
    // flight to disappear.
    FixedSteps(60);  // the last lines fade out
    EXPECT_FALSE(follow->fxSpeed.Get()->isPlaying());
    EXPECT_EQ(brightPixels(), 0);
}

// Switched off after the bus is gone (the end of a session), it does not build a new bus.
TEST_F(CameraRig, SwitchingOffAfterTheBusIsGoneLeavesNoBusBehind) {
    ASSERT_TRUE(kit::EventDispatcher::HasInstance());
    engine::Destroy(kit::EventDispatcher::Instance()->gameObject());
    // Destroy only marks the object; the flush removes it now. The assertion after it makes sure
    // the bus is really gone, since otherwise the last check would prove nothing.
    rt.runtime.FlushDestroy();
    ASSERT_FALSE(kit::EventDispatcher::HasInstance());
    // Switching the camera off runs its clean-up without a bus, and that clean-up must not create
    // one just to unsubscribe from it.
    follow->gameObject()->SetActive(false);
    EXPECT_FALSE(kit::EventDispatcher::HasInstance());
}
