/*
 * Checks the camera's projection maths against values worked out by hand, and the rule that picks
 * the main camera. The fixture places one tagged camera at (0, 5, -10), looking along +z with a 20
 * degree field of view on a 480 by 960 screen, and the tests share it through cam. Expected values
 * come from the tangent of half that angle, and conversions are also run backwards to see that
 * they undo each other.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

using engine::Camera;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float EPS = 1e-3f;

void ExpectNear(Vec3 a, Vec3 b, float eps = EPS) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
  protected:
    // The runtime is a member, so it exists before SetUp creates the object and outlives the test
    // body. The screen size is static, so it is set again for each test.
    void SetUp() override {
        Camera::SetScreenSize(480, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 5, -10});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 20.0f;
    }
    testing_support::TestRuntime rt;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, FrustumSizesOnAPortraitScreen) {
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    const float t = std::tan(10.0f * 3.14159265f / 180.0f);
    // Showing a width of 11.5 on a half-as-wide-as-tall screen: distance 5.75 / aspect / tan(fov/2).
    float d = cam->DistanceForWidth(11.5f);
    EXPECT_NEAR(d, 5.75f / 0.5f / t, EPS);
    EXPECT_NEAR(d, 65.2198f, 0.01f);
    EXPECT_NEAR(cam->VisibleHeightAt(d), 23.0f, EPS);
    EXPECT_NEAR(cam->VisibleWidthAt(d), 11.5f, EPS);
    EXPECT_NEAR(cam->VisibleHeightForWidth(11.5f), 23.0f, EPS);  // and the travel limits pull in by 23 / 5
    EXPECT_NEAR(cam->DistanceForWidth(14.0f), 7.0f / 0.5f / t, EPS);
    EXPECT_NEAR(Camera::FieldOfViewForVisibleHeight(23.0f, d), 20.0f, EPS);
    EXPECT_NEAR(Camera::DistanceForVisibleHeight(Camera::VisibleHeightAtDistance(42.0f, 35.0f), 35.0f), 42.0f,
                EPS);

    // The visible height at d stays 23, so an aspect of 2 makes the width 46.
    cam->SetAspect(2.0f);
    EXPECT_NEAR(cam->VisibleWidthAt(d), 46.0f, 0.01f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

TEST_F(CameraTest, WorldAndScreenPointsAtKnownPlaces) {
    const float halfH = 10.0f * std::tan(10.0f * 3.14159265f / 180.0f);  // at depth 10
    const float halfW = halfH * 0.5f;
    // The z of a screen point is its depth from the camera: world z 0 is depth 10, world z 10 is
    // depth 20. In the last case the offset is half of the doubled half height, giving 480 + 240 =
    // 720.
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{0, 5, 0}, {240, 480, 10}},
        {{halfW, 5 + halfH, 0}, {480, 960, 10}},
        {{-halfW, 5 - halfH, 0}, {0, 0, 10}},
        {{0, 5 + halfH, 10}, {240, 720, 20}},  // twice as far: half way up
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(cam->WorldToViewportPoint({halfW, 5, 0}), {1, 0.5f, 10});
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {halfW, 5 + halfH, 0});
}

TEST_F(CameraTest, ScreenToPlaneFollowsTheRayAndRejectsPlanesBehind) {
    const float halfH = 10.0f * std::tan(10.0f * 3.14159265f / 180.0f);
    Vec3 hit;
    ASSERT_TRUE(cam->ScreenToWorldOnPlane({480, 960}, 0.0f, hit));
    ExpectNear(hit, {halfH * 0.5f, 5 + halfH, 0});
    ASSERT_TRUE(cam->ScreenToWorldOnPlane({240, 480}, 3.5f, hit));
    ExpectNear(hit, {0, 5, 3.5f});
    // The camera stands at z -10, so a plane at z -20 lies behind it.
    EXPECT_FALSE(cam->ScreenToWorldOnPlane({100, 100}, -20.0f, hit));
    Vec2 back = cam->WorldToScreenOnPlane({halfH * 0.5f, 5 + halfH}, 0.0f);
    EXPECT_NEAR(back.x, 480, 0.05f);
    EXPECT_NEAR(back.y, 960, 0.05f);
}

TEST_F(CameraTest, TurnedCameraRoundTrips) {
    cam->transform()->SetEulerAngles({10, 30, 5});
    for (Vec3 s : {Vec3{12, 34, 5}, Vec3{460, 900, 40}, Vec3{240, 480, 0.5f}}) {
        Vec3 w = cam->ScreenToWorldPoint(s);
        ExpectNear(cam->WorldToScreenPoint(w), s, 0.01f);
    }
    // The view centre lies along the transform's forward.
    Vec3 centre = cam->ScreenToWorldPoint({240, 480, 7});
    ExpectNear(centre, cam->transform()->position() + cam->transform()->forward() * 7.0f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject* other = GameObject::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);  // untagged cameras never count
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
    cam->SetEnabled(true);
    // Both cameras are enabled and tagged here, so one is switched off first; the answer then does
    // not depend on which of two matches would win.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
