// The software backend's fill planning must not change a single pixel: the same triangles drawn
// with planning on and off give the same bytes, whatever the corner order, winding, colour,
// transparency, overlap or position (partly or wholly off the target).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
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
            vertices.push_back(
                {mirror ? x0 + x1 - xs[k] : xs[k], flip ? y0 + y1 - ys[k] : ys[k], c.r, c.g, c.b, c.a, 0, 0});
        }
        const int split[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
        const bool other = layout & 16, swap = layout & 32;
        for (int t = 0; t < 2; ++t) {
            const int tri = swap ? 1 - t : t;
            for (int j = 0; j < 3; ++j) indices.push_back(base + split[other ? 1 : 0][tri * 3 + j]);
        }
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba8 c) {
        Triangle(ax, ay, bx, by, cx, cy, c, c, c);
    }
    // Corners of their own colours: a gradient.
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba8 ca, Rgba8 cb, Rgba8 cc) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({ax, ay, ca.r, ca.g, ca.b, ca.a, 0, 0});
        vertices.push_back({bx, by, cb.r, cb.g, cb.b, cb.a, 0, 0});
        vertices.push_back({cx, cy, cc.r, cc.g, cc.b, cc.a, 0, 0});
        for (int j = 0; j < 3; ++j) indices.push_back(base + j);
    }
};

std::vector<Rgba8> Draw(const Scene& s, bool planned, Color clear = {0.1f, 0.2f, 0.3f, 1},
                        const Rect* clip = nullptr, int* directFills = nullptr) {
    OffscreenRenderBackend be(W, H);
    be.planFills = planned;
    be.BeginFrame(clear);
    be.SetClip(clip);
    be.DrawGeometry(s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                    static_cast<int>(s.indices.size()));
    be.EndFrame();
    if (directFills) *directFills = be.directFills;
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
            Rgba8 c{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                    static_cast<uint8_t>(byte(rng)), 255};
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

// What SDL fills one triangle at a time (gradients, opaque and translucent, corners at alpha 0 and
// 255, a clip rectangle, corners too far out for our arithmetic) is filled straight into the target
// with the same bytes.
TEST(FillPlan, TrianglesFilledStraightIntoTheTargetMatchSdl) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-30.0f, 190.0f), size(0.0f, 70.0f);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 9), layout(0, 63);
    const auto color = [&](bool opaque) {
        const int a = byte(rng);
        return Rgba8{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                     static_cast<uint8_t>(byte(rng)),
                     static_cast<uint8_t>(opaque    ? 255
                                          : a < 40  ? 0
                                          : a > 215 ? 255
                                                    : a)};
    };
    int direct = 0;
    for (int scene = 0; scene < 40; ++scene) {
        Scene s;
        for (int i = 0; i < 60; ++i) {
            const int k = kind(rng);
            const bool opaque = k < 3;
            const float ax = pos(rng), ay = pos(rng);
            if (k == 9) {
                s.Rect(ax, ay, ax + size(rng), ay + size(rng), color(byte(rng) < 128), layout(rng));
            } else if (k == 8) {
                // One corner far off the target: SDL's own arithmetic decides.
                s.Triangle(ax, ay, ax + size(rng), ay + size(rng), byte(rng) < 128 ? -9000.0f : 9500.0f,
                           pos(rng), color(opaque));
            } else if (k % 2 == 0) {
                s.Triangle(ax, ay, ax + size(rng), ay + size(rng) * 0.5f, pos(rng), pos(rng), color(opaque));
            } else {
                s.Triangle(ax, ay, ax + size(rng), ay + size(rng) * 0.5f, pos(rng), pos(rng), color(opaque),
                           color(opaque), color(opaque));
            }
        }
        const Rect clip{static_cast<float>(byte(rng) % 30), static_cast<float>(byte(rng) % 50), 50, 90};
        const Rect* c = scene % 3 == 0 ? &clip : nullptr;
        int fills = 0;
        ASSERT_EQ(Differences(Draw(s, false, {0.1f, 0.2f, 0.3f, 1}, c),
                              Draw(s, true, {0.1f, 0.2f, 0.3f, 1}, c, &fills)),
                  0)
            << "scene " << scene;
        direct += fills;
    }
    EXPECT_GT(direct, 40 * 15);  // the straight path did the work
}

// The fill on its own against SDL on the 32-bit formats a window's surface may have, with and
// without alpha: each triangle drawn alone, as SDL draws one it does not pair.
TEST(FillPlan, OneTriangleFillsAsSdlFillsItOnEachTargetFormat) {
    for (const uint32_t format : {uint32_t{SDL_PIXELFORMAT_RGBA32}, uint32_t{SDL_PIXELFORMAT_ARGB8888},
                                  uint32_t{SDL_PIXELFORMAT_RGB888}}) {
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
        ASSERT_TRUE(sdl && ours);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
        ASSERT_TRUE(r);
        const SDL_PixelFormat& f = *sdl->format;
        PixelTarget t;
        t.pixels = static_cast<uint8_t*>(ours->pixels);
        t.pitch = ours->pitch;
        t.width = t.clipX1 = W;
        t.height = t.clipY1 = H;
        const int write[4] = {f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : -1},
                  argb[4] = {16, 8, 0, 24};
        std::memcpy(t.writeShift, write, sizeof write);
        std::memcpy(t.blendShift, f.Amask ? write : argb, sizeof write);
        std::mt19937 rng(format);
        std::uniform_real_distribution<float> pos(-20.0f, 180.0f);
        std::uniform_int_distribution<int> byte(0, 255);
        const auto vertex = [&] {
            return Vertex{pos(rng),
                          pos(rng),
                          static_cast<uint8_t>(byte(rng)),
                          static_cast<uint8_t>(byte(rng)),
                          static_cast<uint8_t>(byte(rng)),
                          static_cast<uint8_t>(byte(rng) | 0x40),
                          0,
                          0};
        };
        for (int i = 0; i < 200; ++i) {
            Vertex v[3] = {vertex(), vertex(), vertex()};
            if (i % 2)
                v[1].r = v[2].r = v[0].r, v[1].g = v[2].g = v[0].g, v[1].b = v[2].b = v[0].b,
                v[1].a = v[2].a = v[0].a;  // one colour
            const bool opaque = i % 5 == 0;
            if (opaque) v[0].a = v[1].a = v[2].a = 255;
            SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            ASSERT_EQ(SDL_RenderGeometry(r, nullptr, reinterpret_cast<const SDL_Vertex*>(v), 3, nullptr, 0),
                      0);
            ASSERT_TRUE(FillTriangle(t, v[0], v[1], v[2], !opaque));
        }
        SDL_RenderFlush(r);
        int differ = 0;
        for (int y = 0; y < H; ++y)
            differ += std::memcmp(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch,
                                  static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, W * 4) != 0;
        EXPECT_EQ(differ, 0) << SDL_GetPixelFormatName(format) << ": rows that differ";
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(ours);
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
        s.Rect(static_cast<float>(i % 10) * 9.5f, static_cast<float>(i / 10) * 25.3f,
               static_cast<float>(i % 10) * 9.5f + 7.2f, static_cast<float>(i / 10) * 25.3f + 20.1f,
               {backdropTint.r, static_cast<uint8_t>(i * 4), 90, 255}, i % 64);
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
    for (int i = 0; i < 6; ++i)
        steps.push_back({10.0f + 7.3f * static_cast<float>(i), {100, 0, 0, 255}, sky});
    for (int i = 0; i < 4; ++i) steps.push_back({50, {30, 0, 0, 255}, sky});
    for (int i = 0; i < 4; ++i) steps.push_back({50, {30, 0, 0, 255}, dusk});
    for (size_t i = 0; i < steps.size(); ++i) {
        const Scene s = World(steps[i].moverX, steps[i].tint);
        ASSERT_EQ(Differences(Frame(cached, s, steps[i].clear), Frame(plain, s, steps[i].clear)), 0)
            << "frame " << i;
    }
    // Kept after two equal frames (the resting mover with it), made again without the mover once it
    // moves, and after each change of backdrop or clear colour; used on every other frame.
    EXPECT_EQ(cached.worldCacheBuilds, 4);
    EXPECT_EQ(cached.worldCacheHits, 11);
    EXPECT_EQ(plain.worldCacheBuilds + plain.worldCacheHits, 0);
}

TEST(WorldCache, MotionSmallerThanAPixelKeepsWhatFollowsIt) {
    // A shape first in depth order drifting by hundredths of a pixel, as a character's idle clip moves
    // it, over a backdrop drawn after it: SDL fills the same pixels, so the picture is kept.
    OffscreenRenderBackend cached(W, H), plain(W, H);
    plain.cacheWorld = false;
    const Color sky{0.1f, 0.2f, 0.3f, 1};
    for (int i = 0; i < 8; ++i) {
        Scene s;
        const float drift = 0.03f * static_cast<float>(i);
        s.Triangle(20.2f + drift, 30.1f, 60.3f + drift, 34.4f - drift, 35.5f, 80.6f + drift,
                   {200, 90, 20, 255});
        const Scene backdrop = World(60, {100, 0, 0, 255});
        const int base = static_cast<int>(s.vertices.size());
        s.vertices.insert(s.vertices.end(), backdrop.vertices.begin(), backdrop.vertices.end());
        for (int k : backdrop.indices) s.indices.push_back(base + k);
        ASSERT_EQ(Differences(Frame(cached, s, sky), Frame(plain, s, sky)), 0) << "frame " << i;
    }
    EXPECT_EQ(cached.worldCacheBuilds, 1);
    EXPECT_EQ(cached.worldCacheHits, 6);
}
