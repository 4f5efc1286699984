/*
 * Tests cone detection at two levels: the static geometry check on single points, then the
 * component itself, stepped frame by frame while listeners count its notices. Moving the target or
 * changing its height shows up only after frames have run, so each such change is followed by
 * t.Frames before the expectations. Disabling the component is the exception and reports at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/gameplay/enemy/Detect.h"
#include "support/TestRuntime.h"

using namespace engine;
using game::Detect;

namespace {

// The cone opens 45 degrees in total, so its edge lies 22.5 degrees from the axis. The points at
// 22.4 and 22.6 degrees bracket that edge at distance 5, well inside radius 10, so the angle alone
// decides them.
TEST(DetectGeometry, StrictAtTheRadiusAndAtTheHalfAngle) {
    const float deg = 3.14159265f / 180.0f;
    struct Case {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{9.99f, 0}, true},
        {{10, 0}, false},  // exactly on the radius
        {{5 * std::cos(22.4f * deg), 5 * std::sin(22.4f * deg)}, true},
        {{5 * std::cos(22.6f * deg), 5 * std::sin(22.6f * deg)}, false},
        {{-1, 0}, false},  // behind
        {{0, 0}, true},    // on the origin: the angle counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(Detect::IsInside({0, 0}, c.point, {1, 0}, 10, 45), c.inside)
            << c.point.x << "," << c.point.y;
}

TEST(DetectArea, UpperBodyCountsAndNoticesComeOnlyOnChanges) {
    testing_support::TestRuntime t;
    auto* detect = GameObject::Create("Area")->AddComponent<Detect>();
    GameObject* target = GameObject::Create("Hero");
    detect->target = target;
    int seen = 0, lost = 0;
    detect->OnTargetDetected.AddListener(detect, [&] { ++seen; });
    detect->OnTargetNotDetected.AddListener(detect, [&] { ++lost; });

    // Origin below the cone (angle about 30°), upper body 2.05 higher inside it.
    target->transform()->SetPosition({5, -2.9f, 0});
    // The upper-body point is at y = -2.9 + 2.05 = -0.85, about 10 degrees off the axis. Three
    // frames inside raise one notice, not three.
    t.Frames(3);
    EXPECT_TRUE(detect->isTargetDetected);
    EXPECT_EQ(seen, 1);
    // With no height the upper point falls back onto the origin, which is still about 30 degrees
    // off, so the target is lost.
    detect->heightTarget = 0;
    t.Frames(2);
    EXPECT_FALSE(detect->isTargetDetected);
    EXPECT_EQ(lost, 1);

    // Disabling while detected reports the loss; enabling clears silently.
    target->transform()->SetPosition({3, 0, 0});
    t.Frames(1);
    EXPECT_EQ(seen, 2);
    detect->SetEnabled(false);
    // No frame has run since SetEnabled(false): the loss is raised inside that call.
    EXPECT_EQ(lost, 2);
    EXPECT_FALSE(detect->isTargetDetected);
    detect->SetEnabled(true);
    t.Frames(1);
    // The target never moved, so this third notice shows that disabling had reset the detected
    // state.
    EXPECT_EQ(seen, 3);
}

TEST(DetectArea, WithoutAHeroItWaitsQuietly) {
    testing_support::TestRuntime t;
    auto* detect = GameObject::Create("Area")->AddComponent<Detect>();
    int seen = 0;
    detect->OnTargetDetected.AddListener(detect, [&] { ++seen; });
    t.Frames(5);
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(detect->target);
}

}  // namespace
