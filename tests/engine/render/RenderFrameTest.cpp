/*
 * Runs a scene with many kinds of drawable through RenderSystem frame by frame, first into a null
 * backend and then into an offscreen one. Scene::Build makes the objects and has to run before
 * Scene::Step, which moves the hero and the rope through the pointers Build stored. The system is
 * registered with the test runtime, so each rt.Frames(1) also draws one frame. The null run checks
 * that warmed-up frames allocate nothing yet still submit shapes and text; the offscreen run
 * checks the saved picture file and one background pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CapsuleRenderer.h"
#include "engine/render/CircleRenderer.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Every kind of drawable at once: level blocks, a concave ledge, the hero's parts, a rope, a trail,
// sparks and a HUD with a bar and a label.
struct Scene {
    // Both pointers stay null until Build has run, and Step uses them without a check.
    GameObject* hero = nullptr;
    LineRenderer* rope = nullptr;

    void Build() {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 4, -40});
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 20;
        cam->backgroundColor = ColorUtil::Rgb(0x1B2838);
        // Four columns by three rows: i % 4 picks the column and i / 4 the row, so i = 11 lands at
        // x = -5 + 3 * 3.3 = 4.9 and y = -2 + 2 * 4 = 6.
        for (int i = 0; i < 12; ++i) {
            auto* b = GameObject::Create("Block")->AddComponent<BoxRenderer>();
            b->transform()->SetPosition(
                {-5.0f + static_cast<float>(i % 4) * 3.3f, -2.0f + static_cast<float>(i / 4) * 4.0f, 0});
            b->size = {2.5f, 0.6f, 2};
            b->SetColorRgb(0x5C6B7A);
        }
        auto* ledge = GameObject::Create("Ledge")->AddComponent<PolygonRenderer>();
        // The corner at (1, 1) turns inward, so a fan from the first point would not fill this
        // outline correctly: its triangle (-2, 0), (2, 2), (1, 2) spills over the step at y = 1.
        ledge->SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {-2, 1}});
        ledge->transform()->SetPosition({2, 8, 0});
        ledge->SetColorRgb(0x8E5A3C);
        hero = GameObject::Create("Hero");
        hero->transform()->SetPosition({0, 3, -1});
        auto* body = hero->AddComponent<CapsuleRenderer>();
        body->radius = 0.4f;
        body->height = 1.6f;
        body->SetColorRgb(0xD63A3A);
        auto* head = GameObject::Create("Head", hero->transform())->AddComponent<CircleRenderer>();
        head->transform()->SetLocalPosition({0, 1.1f, 0});
        head->radius = 0.35f;
        head->outlineWidth = 0.05f;
        head->SetColorRgb(0xF2C6A0);
        auto* trail = hero->AddComponent<TrailRenderer>();
        trail->startColor = ColorUtil::Rgb(0x7FD4FF);
        rope = GameObject::Create("Rope")->AddComponent<LineRenderer>();
        Vec3 pts[] = {{0, 3.5f, -1}, {3, 9, 0}};
        // Both points must be set here, because Step later rewrites only point 0; point 1 at (3,
        // 9, 0) stays fixed.
        rope->SetPositions(pts, 2);
        rope->SetWidth(0.08f, 0.08f);
        auto* fx = GameObject::Create("Sparks")->AddComponent<ParticleSystem>(64);
        fx->transform()->SetPosition({-3, 6, -1});
        fx->rateOverTime = 60;
        // No spark outlives 1 s, so at 60 a second about 60 are alive once the first ones start to
        // die.
        fx->startLifetime = {0.5f, 1.0f};
        fx->startSize = {0.2f, 0.4f};
        fx->gravityModifier = 0.5f;
        fx->startColorMin = ColorUtil::Rgb(0xFFD23F);
        fx->startColorMax = ColorUtil::Rgb(0xFF6B35);
        fx->colorOverLifeEnd = Color::White().WithAlpha(0);
        fx->rowGlyphs = {ParticleSystem::Glyph::Star, ParticleSystem::Glyph::Circle,
                         ParticleSystem::Glyph::Streak};
        fx->randomRow = true;

        GameObject* canvas = GameObject::Create("HUD");
        canvas->AddComponent<Canvas>();
        GameObject* bar = GameObject::Create("Health", canvas->transform());
        auto* brt = bar->AddComponent<RectTransform>();
        brt->SetAnchors({0.5f, 1}, {0.5f, 1});
        brt->anchoredPosition = {0, -120};
        brt->sizeDelta = {600, 60};
        auto* img = bar->AddComponent<Image>();
        img->sprite = "RoundedPanel";
        img->type = ImageType::Filled;
        img->SetFillAmount(0.7f);
        img->color = ColorUtil::Rgb(0x4CAF50);
        GameObject* label = GameObject::Create("Level", canvas->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->SetAnchors({0.5f, 1}, {0.5f, 1});
        lrt->anchoredPosition = {0, -240};
        lrt->sizeDelta = {800, 120};
        auto* text = label->AddComponent<Text>();
        text->text = "关卡 12";
        text->fontSize = 90;
        text->alignment = TextAnchor::MiddleCenter;
    }
    // The path repeats every 120 frames: x climbs from -3 to 2.95 and then jumps back to -3. The
    // rope's first point is set from the same x, half a unit above the hero's position, so the two
    // stay together.
    void Step(int frame) {
        float x = -3.0f + 0.05f * static_cast<float>(frame % 120);
        hero->transform()->SetPosition({x, 3, -1});
        rope->SetPosition(0, {x, 3.5f, -1});
    }
};

// Backs up the zero count expected in the next test, which would prove nothing if the counter
// missed heap allocations.
TEST(RenderFrame, AllocationCounterSeesAllocations) {
    testing_support::AllocationCounter counter;
    std::string grown(200, 'x');  // past the small-string buffer
    EXPECT_GE(counter.Count(), 1u);
    EXPECT_EQ(grown.size(), 200u);
}

TEST(RenderFrame, NullBackendDrawsNothingAndSteadyFramesAllocateNothing) {
    testing_support::TestRuntime rt;
    NullRenderBackend be(540, 960);
    RenderSystem system(be);
    rt.runtime.AddSystem(&system);
    Scene scene;
    scene.Build();
    // 90 frames at 60 Hz are 1.5 s, longer than the longest spark life, so the spark count has
    // levelled off before counting begins.
    for (int i = 0; i < 90; ++i) {  // warm-up: pools, buffers and caches reach their size
        scene.Step(i);
        rt.Frames(1);
    }
    size_t allocations = 0;
    {
        // The counted frames 90 to 209 cover one whole 120-frame path, including the hero's jump
        // back at frame 120. The total is copied out inside the block, before the expectations
        // below can add allocations of their own.
        testing_support::AllocationCounter counter;
        for (int i = 90; i < 210; ++i) {
            scene.Step(i);
            rt.Frames(1);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(be.framesBegun, 210);
    EXPECT_GT(system.lastPrimitiveCount, 30);  // the scene was submitted...
    EXPECT_GT(be.verticesSubmitted, 0);
    EXPECT_GT(be.textsSubmitted, 0);  // ...and went nowhere
    // system is declared after rt and so is destroyed before it; without this call rt would be
    // left holding the address of a dead system.
    rt.runtime.RemoveSystem(&system);
}

TEST(RenderFrame, OffscreenSceneScreenshot) {
    testing_support::TestRuntime rt;
    OffscreenRenderBackend be(270, 480);
    RenderSystem system(be);
    rt.runtime.AddSystem(&system);
    Scene scene;
    scene.Build();
    for (int i = 0; i < 30; ++i) {
        scene.Step(i);
        rt.Frames(1);
    }
    const char* keep = std::getenv("WEBLINE_KEEP_SHOTS");
    // The process id in the name keeps runs at the same time out of each other's folder. A folder
    // given through the environment is used as it is and is not deleted at the end.
    auto dir = keep
                   ? std::filesystem::path(keep)
                   : std::filesystem::temp_directory_path() / ("webline_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The request has to come before the frame that follows, since the counter and the file are
    // checked right after that single frame.
    system.RequestScreenshot((dir / "frame.png").string());
    rt.Frames(1);
    EXPECT_EQ(system.screenshotsSaved, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame.png"));
    // Rows count down from the top, so this is near the lower left corner, away from the HUD. The
    // match is exact, with no colour tolerance.
    EXPECT_EQ(be.GetPixel(2, 470), ToRgba8(ColorUtil::Rgb(0x1B2838)));  // background in a corner
    if (!keep) std::filesystem::remove_all(dir);
    rt.runtime.RemoveSystem(&system);
}

}  // namespace
