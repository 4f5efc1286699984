// The software backend's fill planning must not change a single pixel: the same triangles drawn
// with planning on and off give the same bytes, whatever the corner order, winding, colour,
// transparency, overlap or position (partly or wholly off the target).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/SdlRenderBackendFill.h"

using namespace engine;

namespace {

constexpr int W = 96, H = 160;

struct Scene {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // An upright rectangle as two triangles, in one of the corner orders and splits shape code makes.
    void Rect(float x0, float y0, float x1, float y1, Rgba8 c, int layout) {
        const int base = static_cast<int>(vertices.size());
        // Corners counter-clockwise on screen from the bottom left, or mirrored.
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y1, y1, y0, y0};
        const bool mirror = layout & 1, flip = layout & 2;
        for (int i = 0; i < 4; ++i) {
            const int k = (i + (layout >> 2)) % 4;
            vertices.push_back({mirror ? x0 + x1 - xs[k] : xs[k], flip ? y0 + y1 - ys[k] : ys[k], c.r, c.g, c.b,
                                c.a, 0, 0});
        }
        const int split[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
        const bool other = layout & 16, swap = layout & 32;
        for (int t = 0; t < 2; ++t) {
            const int tri = swap ? 1 - t : t;
            for (int j = 0; j < 3; ++j) indices.push_back(base + split[other ? 1 : 0][tri * 3 + j]);
        }
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba8 c) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({ax, ay, c.r, c.g, c.b, c.a, 0, 0});
        vertices.push_back({bx, by, c.r, c.g, c.b, c.a, 0, 0});
        vertices.push_back({cx, cy, c.r, c.g, c.b, c.a, 0, 0});
        for (int j = 0; j < 3; ++j) indices.push_back(base + j);
    }
};

std::vector<Rgba8> Draw(const Scene& s, bool planned, Color clear = {0.1f, 0.2f, 0.3f, 1}) {
    OffscreenRenderBackend be(W, H);
    be.planFills = planned;
    be.BeginFrame(clear);
    be.DrawGeometry(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                    static_cast<int>(s.indices.size()));
    be.EndFrame();
    std::vector<Rgba8> px;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) px.push_back(be.GetPixel(x, y));
    return px;
}

int Differences(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n;
}

TEST(FillPlan, RandomScenesDrawTheSameBytesPlannedOrNot) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-30.0f, 190.0f), size(0.0f, 70.0f);
    std::uniform_int_distribution<int> byte(0, 255), layout(0, 63), kind(0, 9);
    for (int scene = 0; scene < 60; ++scene) {
        Scene s;
        for (int i = 0; i < 80; ++i) {
            Rgba8 c{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                    255};
            const int k = kind(rng);
            if (k >= 7) c.a = static_cast<uint8_t>(byte(rng));
            float x0 = pos(rng), y0 = pos(rng), x1 = x0 + size(rng), y1 = y0 + size(rng);
            if (k == 1) x0 = std::floor(x0), y1 = std::floor(y1);  // whole-pixel edges
            if (k == 2) x1 = x0 + 0.6f;                            // thinner than a pixel
            if (k == 6)
                s.Triangle(x0, y0, x1, y0 + size(rng) * 0.3f, pos(rng), pos(rng), c);
            else
                s.Rect(x0, y0, x1, y1, c, layout(rng));
        }
        ASSERT_EQ(Differences(Draw(s, false), Draw(s, true)), 0) << "scene " << scene;
    }
}

TEST(FillPlan, HiddenShapesAndTheClearAreLeftOutWithoutChangingThePicture) {
    Scene s;
    s.Rect(10, 10, 40, 40, {200, 10, 10, 255}, 0);
    s.Triangle(12, 12, 30, 14, 20, 35, {10, 200, 10, 120});
    s.Rect(-5, -5, W + 5.0f, H + 5.0f, {30, 30, 90, 255}, 0);  // covers the whole target
    s.Rect(20, 20, 60, 90, {250, 250, 0, 255}, 4);
    s.Rect(25, 25, 35, 35, {0, 250, 250, 255}, 0);  // under the next one
    s.Rect(22, 22, 90, 100, {9, 9, 9, 255}, 0);
    FillPlan plan;
    plan.Build(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
               static_cast<int>(s.indices.size()));
    EXPECT_TRUE(plan.HideCovered(W, H));
    std::vector<bool> hidden;
    for (const FillPlan::Op& op : plan.Ops()) hidden.push_back(op.hidden);
    EXPECT_EQ(hidden, (std::vector<bool>{true, true, false, false, true, false}));
    EXPECT_EQ(Differences(Draw(s, false), Draw(s, true)), 0);

    OffscreenRenderBackend be(W, H);
    be.BeginFrame({1, 1, 1, 1});
    be.DrawGeometry(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                    static_cast<int>(s.indices.size()));
    be.EndFrame();
    // Asked: the clear, the full cover and the rest; filled: the cover and the two shown on it.
    EXPECT_GT(be.lastOverdrawAsked, 2.0);
    EXPECT_NEAR(be.lastOverdrawFilled, 1.0 + (40.0 * 70 + 68 * 78) / (W * H), 0.01);
}

TEST(FillPlan, BadIndicesAreLeftToSdlAsGiven) {
    Scene s;
    s.Rect(10, 10, 40, 40, {200, 10, 10, 255}, 0);
    s.indices[4] = 99;
    FillPlan plan;
    plan.Build(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
               static_cast<int>(s.indices.size()));
    EXPECT_FALSE(plan.Build(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                            static_cast<int>(s.indices.size())));
    EXPECT_TRUE(plan.Ops().empty());
    EXPECT_EQ(Differences(Draw(s, false), Draw(s, true)), 0);
}

}  // namespace

namespace {

// A backdrop of many rectangles, then a shape that moves every frame.
Scene World(float moverX, Rgba8 backdropTint) {
    Scene s;
    for (int i = 0; i < 60; ++i)
        s.Rect(static_cast<float>(i % 10) * 9.5f, static_cast<float>(i / 10) * 25.3f, static_cast<float>(i % 10) * 9.5f + 7.2f,
               static_cast<float>(i / 10) * 25.3f + 20.1f, {backdropTint.r, static_cast<uint8_t>(i * 4), 90, 255}, i % 64);
    s.Triangle(5, 150, 90, 140, 40, 60, {250, 250, 250, 100});
    s.Rect(moverX, 40, moverX + 20, 70, {10, 240, 10, 255}, 0);
    s.Triangle(moverX, 80, moverX + 30, 85, moverX + 10, 120, {240, 10, 10, 160});
    return s;
}

std::vector<Rgba8> Frame(OffscreenRenderBackend& be, const Scene& s, Color clear) {
    be.BeginFrame(clear);
    be.DrawGeometry(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                    static_cast<int>(s.indices.size()));
    be.EndFrame();
    std::vector<Rgba8> px;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) px.push_back(be.GetPixel(x, y));
    return px;
}

}  // namespace

TEST(WorldCache, KeepsTheUnchangedBackdropAndRedrawsWhatChanged) {
    OffscreenRenderBackend cached(W, H), plain(W, H);
    plain.cacheWorld = false;
    const Color sky{0.1f, 0.2f, 0.3f, 1}, dusk{0.3f, 0.1f, 0.1f, 1};
    struct Step {
        float moverX;
        Rgba8 tint;
        Color clear;
    };
    // Still, then moving, then the backdrop recoloured (a new theme), then a new clear colour.
    std::vector<Step> steps;
    for (int i = 0; i < 4; ++i) steps.push_back({10, {100, 0, 0, 255}, sky});
    for (int i = 0; i < 6; ++i) steps.push_back({10.0f + 7.3f * static_cast<float>(i), {100, 0, 0, 255}, sky});
    for (int i = 0; i < 4; ++i) steps.push_back({50, {30, 0, 0, 255}, sky});
    for (int i = 0; i < 4; ++i) steps.push_back({50, {30, 0, 0, 255}, dusk});
    for (size_t i = 0; i < steps.size(); ++i) {
        const Scene s = World(steps[i].moverX, steps[i].tint);
        ASSERT_EQ(Differences(Frame(cached, s, steps[i].clear), Frame(plain, s, steps[i].clear)), 0) << "frame " << i;
    }
    // Kept after two equal frames (the resting mover with it), made again without the mover once it
    // moves, and after each change of backdrop or clear colour; used on every other frame.
    EXPECT_EQ(cached.worldCacheBuilds, 4);
    EXPECT_EQ(cached.worldCacheHits, 11);
    EXPECT_EQ(plain.worldCacheBuilds + plain.worldCacheHits, 0);
}
