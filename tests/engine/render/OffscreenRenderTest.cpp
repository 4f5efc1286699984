#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PoseProvider.h"
#include "engine/render/QuadBatchRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

constexpr Rgba8 BACKGROUND{20, 30, 40, 255};

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("webline_render_" + name + "_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir);
    return dir;
}

bool Near(Rgba8 a, Rgba8 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult PixelIs(const OffscreenRenderBackend& be, int x, int y, Rgba8 want) {
    Rgba8 got = be.GetPixel(x, y);
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

// A 200x200 frame through a 60° camera ten units in front of the play plane.
class OffscreenRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(backend.IsOk());
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 60.0f;
        cam->backgroundColor = Color(BACKGROUND.r / 255.0f, BACKGROUND.g / 255.0f, BACKGROUND.b / 255.0f);
        rt.runtime.AddSystem(&system);
    }
    void TearDown() override { rt.runtime.RemoveSystem(&system); }

    BoxRenderer* Box(const char* name, Vec3 pos, Vec3 size, uint32_t rgb) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxRenderer>();
        b->size = size;
        b->SetColorRgb(rgb);
        return b;
    }
    Vec2 Pixel(Vec3 world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(backend.Height()) - s.y};
    }

    testing_support::TestRuntime rt;
    OffscreenRenderBackend backend{200, 200};
    RenderSystem system{backend};
    Camera* cam = nullptr;
};

TEST_F(OffscreenRenderTest, BoxColourUnderItBackgroundElsewhereAndNearerBoxOnTop) {
    Box("Red", {0, 0, 0}, {2, 2, 1}, 0xE04030);
    // Created near first, far second: the order of drawing must come from depth, not creation.
    Box("Green", {2.5f, 2.5f, 0}, {2, 2, 1}, 0x30C050);
    Box("Blue", {5, 5, 4}, {2, 2, 1}, 0x3050E0);
    rt.Frames(1);

    auto dir = TempDir("scene");
    std::string png = (dir / "scene.png").string();
    system.RequestScreenshot(png);
    rt.Frames(1);
    EXPECT_EQ(system.screenshotsSaved, 1);
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    EXPECT_TRUE(PixelIs(backend, 100, 100, {224, 64, 48, 255}));  // centre of the red front face
    EXPECT_TRUE(PixelIs(backend, 5, 195, BACKGROUND));
    EXPECT_TRUE(PixelIs(backend, 30, 180, BACKGROUND));
    // Where green (nearer) and blue (farther) overlap on screen, green wins.
    Vec2 overlap = Pixel({3.2f, 3.2f, -0.5f});
    EXPECT_TRUE(
        PixelIs(backend, static_cast<int>(overlap.x), static_cast<int>(overlap.y), {48, 192, 80, 255}));
    // Beyond green's corner only blue shows.
    Vec2 blueOnly = Pixel({5.5f, 5.5f, 3});
    EXPECT_TRUE(
        PixelIs(backend, static_cast<int>(blueOnly.x), static_cast<int>(blueOnly.y), {48, 80, 224, 255}));
    if (!std::getenv("WEBLINE_KEEP_SHOTS")) std::filesystem::remove_all(dir);  // kept for a look when asked
}

TEST_F(OffscreenRenderTest, SideFacingTheCameraIsShadedAndHiddenSidesAreNot) {
    // Off to the right the box shows its left side, darker than its front.
    Box("Pillar", {4, 0, 0}, {1, 4, 4}, 0xC0C0C0);
    rt.Frames(1);
    Vec2 front = Pixel({4, 0, -2});
    Vec2 side = Pixel({3.5f, 0, 0});
    Rgba8 f = backend.GetPixel(static_cast<int>(front.x), static_cast<int>(front.y));
    Rgba8 s = backend.GetPixel(static_cast<int>(side.x), static_cast<int>(side.y));
    EXPECT_TRUE(Near(f, {192, 192, 192, 255}));
    EXPECT_TRUE(Near(s, {144, 144, 144, 255}));  // 0.75 of the front
}

TEST_F(OffscreenRenderTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
    BoxRenderer* a = Box("A", {0, 0, 0}, {2, 2, 1}, 0xFF0000);
    a->SetEnabled(false);
    BoxRenderer* b = Box("B", {0, 0, 0}, {2, 2, 1}, 0x00FF00);
    b->gameObject()->SetActive(false);
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, BACKGROUND));
    b->gameObject()->SetActive(true);
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, {0, 255, 0, 255}));
}

struct ShiftedPose : PoseProvider {
    bool TryGetPose(const GameObject& obj, Vec3& position, Quat& rotation) override {
        if (obj.name != "Body") return false;
        position = {-3, 0, 0};
        rotation = Quat::Identity();
        return true;
    }
};

TEST_F(OffscreenRenderTest, PoseProviderMovesWhatIsDrawnNotTheTransform) {
    CircleRenderer* ball = GameObject::Create("Body")->AddComponent<CircleRenderer>();
    ball->radius = 0.8f;
    ball->SetColorRgb(0xFFFF00);
    ShiftedPose pose;
    system.SetPoseProvider(&pose);
    rt.Frames(1);
    system.SetPoseProvider(nullptr);
    Vec2 drawn = Pixel({-3, 0, 0});
    EXPECT_TRUE(PixelIs(backend, static_cast<int>(drawn.x), static_cast<int>(drawn.y), {255, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(backend, 100, 100, BACKGROUND));
    EXPECT_EQ(ball->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(OffscreenRenderTest, ChildrenOfAnInterpolatedObjectMoveWithIt) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({-1, 0, 0});
    auto* arm = GameObject::Create("Arm", body->transform())->AddComponent<CircleRenderer>();
    arm->transform()->SetLocalPosition({0, 2, 0});
    arm->radius = 0.5f;
    arm->SetColorRgb(0x00FFFF);
    ShiftedPose pose;  // draws the body at (-3, 0, 0)
    system.SetPoseProvider(&pose);
    rt.Frames(1);
    system.SetPoseProvider(nullptr);
    Vec2 drawn = Pixel({-3, 2, 0});
    EXPECT_TRUE(PixelIs(backend, static_cast<int>(drawn.x), static_cast<int>(drawn.y), {0, 255, 255, 255}));
    Vec2 stale = Pixel({-1, 2, 0});
    EXPECT_TRUE(PixelIs(backend, static_cast<int>(stale.x), static_cast<int>(stale.y), BACKGROUND));
}

TEST(OffscreenScreenshot, UnwritablePathFailsCleanly) {
    OffscreenRenderBackend be(16, 16);
    be.BeginFrame(Color::Black());
    be.EndFrame();
    EXPECT_FALSE(be.SavePng("/nonexistent-dir/x/shot.png"));
}

}  // namespace

// Opaque and translucent triangles go to the rasteriser in separate runs: a translucent quad over
// an opaque one must still blend with it, and an opaque one drawn later must still cover.
TEST_F(OffscreenRenderTest, OpaqueAndBlendedRunsKeepTheirOrderAndBlending) {
    GameObject* go = GameObject::Create("Quads");
    auto* q = go->AddComponent<QuadBatchRenderer>();
    q->AddRect({-3, -3}, {3, 3}, Color(1, 0, 0, 1));     // opaque red
    q->AddRect({-3, -3}, {0, 3}, Color(0, 0, 1, 0.5f));  // half-blue over its left half
    q->AddRect({-1, -1}, {1, 1}, Color(0, 1, 0, 1));     // opaque green over both
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, {0, 255, 0, 255}));
    const Vec2 left = Pixel({-2, 2, 0}), right = Pixel({2, 2, 0});
    EXPECT_TRUE(PixelIs(backend, static_cast<int>(left.x), static_cast<int>(left.y), {128, 0, 128, 255}));
    EXPECT_TRUE(PixelIs(backend, static_cast<int>(right.x), static_cast<int>(right.y), {255, 0, 0, 255}));
}

// Detail tied to a slab hides with it; a shaded rect is drawn as flat steps between its colours.
TEST_F(OffscreenRenderTest, QuadBatchFollowsItsSlabAndStepsItsShading) {
    BoxRenderer* slab = Box("Slab", {0, 0, 0}, {6, 6, 1}, 0x404040);
    auto* q = slab->gameObject()->AddComponent<QuadBatchRenderer>();
    q->z = -0.6f;
    q->showWith = slab;
    q->AddRect({-2, -2}, {2, 2}, Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    rt.Frames(1);
    const Vec2 low = Pixel({0, -1.5f, -0.6f}), high = Pixel({0, 1.5f, -0.6f});
    const Rgba8 a = backend.GetPixel(static_cast<int>(low.x), static_cast<int>(low.y));
    const Rgba8 b = backend.GetPixel(static_cast<int>(high.x), static_cast<int>(high.y));
    EXPECT_TRUE(Near(a, {64, 64, 64, 255}, 4)) << int(a.r);
    EXPECT_TRUE(Near(b, {191, 191, 191, 255}, 4)) << int(b.r);
    slab->SetEnabled(false);
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, BACKGROUND));
}

// A hit-stop holds the world picture for its real-time span while play goes on; the camera's view
// offset moves only the picture.
TEST_F(OffscreenRenderTest, HeldWorldShowsTheLastPictureUntilTheHoldEnds) {
    BoxRenderer* box = Box("Mover", {0, 0, 0}, {2, 2, 1}, 0xE04030);
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, {224, 64, 48, 255}));
    RenderSystem::HoldWorld(0.05f);
    box->transform()->SetPosition({6, 0, 0});
    rt.Frames(1);
    EXPECT_TRUE(RenderSystem::WorldHeld());
    EXPECT_TRUE(PixelIs(backend, 100, 100, {224, 64, 48, 255})) << "still the held picture";
    EXPECT_FLOAT_EQ(box->transform()->position().x, 6) << "the world itself moved on";
    rt.Frames(6);  // 0.1 s at 60 Hz
    EXPECT_FALSE(RenderSystem::WorldHeld());
    EXPECT_TRUE(PixelIs(backend, 100, 100, BACKGROUND));

    box->transform()->SetPosition({0, 0, 0});
    cam->viewOffset = {3, 0, 0};
    rt.Frames(1);
    EXPECT_TRUE(PixelIs(backend, 100, 100, BACKGROUND)) << "drawn from the shifted view";
    EXPECT_FLOAT_EQ(cam->transform()->position().x, 0) << "the camera did not move";
    cam->viewOffset = {};
}

// A hold taken late in one session must not freeze the next one, whose real-time clock starts at zero.
TEST_F(OffscreenRenderTest, ResettingTheEngineEndsAHold) {
    rt.Frames(600);
    RenderSystem::HoldWorld(0.05f);
    ASSERT_TRUE(RenderSystem::WorldHeld());
    engine::ResetEngineState();
    EXPECT_FALSE(RenderSystem::WorldHeld());
}
