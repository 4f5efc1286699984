/*
 * Draws text through the offscreen backend and checks it by counting bright pixels and by
 * comparing measured widths with bounds. Further tests follow the backend's text cache through its
 * hit and miss counts, and exercise TextCache and FontLibrary on their own. The first test stops
 * at once if the backend has no open font.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/TextCache.h"

using namespace engine;

namespace {

// The right and bottom limits are excluded, so areas that meet at row 70 share no pixels. Grey
// edge pixels count from 67 per channel, since 3 * 67 = 201 passes the limit.
int LitPixels(const OffscreenRenderBackend& be, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgba8 p = be.GetPixel(x, y);
            if (p.r + p.g + p.b > 200) ++n;
        }
    return n;
}

TEST(TextRender, CjkTextRendersAndMeasuresLikeFullWidthGlyphs) {
    OffscreenRenderBackend be(480, 160);
    ASSERT_TRUE(be.Fonts().IsOpen()) << "no CJK font found";
    be.BeginFrame(Color::Black());
    be.DrawText("关卡 12", 40, Color::White(), {10, 10});
    be.DrawText("完成更多关卡解锁", 40, Color::White(), {10, 80});
    be.EndFrame();
    if (const char* keep = std::getenv("WEBLINE_KEEP_SHOTS")) be.SavePng(std::string(keep) + "/text.png");
    EXPECT_GT(LitPixels(be, 0, 0, 480, 70), 300);
    EXPECT_GT(LitPixels(be, 0, 70, 480, 160), 800);
    EXPECT_EQ(LitPixels(be, 400, 0, 480, 70), 0);  // "关卡 12" stops well short of the right edge

    Vec2 wide = be.MeasureText("完成更多关卡解锁", 40);
    // The bounds are 256 and 384 around 8 * 40 = 320; taking the 24 UTF-8 bytes for glyphs would
    // give 960.
    EXPECT_GT(wide.x, 8 * 40 * 0.8f);  // eight full-width glyphs, not bytes and not tofu boxes
    EXPECT_LT(wide.x, 8 * 40 * 1.2f);
    EXPECT_GT(wide.y, 40 * 0.9f);
    EXPECT_LT(be.MeasureText("关卡 12", 40).x, wide.x);
}

TEST(TextRender, RepeatedTextComesFromTheCache) {
    OffscreenRenderBackend be(200, 60);
    for (int frame = 0; frame < 3; ++frame) {
        be.BeginFrame(Color::Black());
        be.DrawText("教程 1", 24, Color::White(), {0, 0});
        be.DrawText("教程 1", 24, Color::Red(), {0, 30});  // another colour is another entry
        be.EndFrame();
    }
    // Three frames of two draws make six lookups: both miss in the first frame and hit in the two
    // after it, so entries must outlive a frame.
    EXPECT_EQ(be.Texts().misses, 2u);
    EXPECT_EQ(be.Texts().hits, 4u);
    EXPECT_EQ(be.Texts().Size(), 2u);
}

TEST(TextCache, DropsTheLeastRecentlyUsedAndReleasesIt) {
    std::vector<intptr_t> released;
    // Room for two entries. The textures are just the numbers 1 to 3 cast to pointers, so the
    // callback records them and must not follow them.
    TextCache cache(2, [&](void* t) { released.push_back(reinterpret_cast<intptr_t>(t)); });
    cache.Insert("a", 10, 0xffffffff, reinterpret_cast<void*>(1), 5, 5);
    cache.Insert("b", 10, 0xffffffff, reinterpret_cast<void*>(2), 5, 5);
    ASSERT_NE(cache.Find("a", 10, 0xffffffff), nullptr);  // a is now the most recent
    cache.Insert("c", 10, 0xffffffff, reinterpret_cast<void*>(3), 5, 5);
    EXPECT_EQ(released, std::vector<intptr_t>{2});
    EXPECT_EQ(cache.Find("b", 10, 0xffffffff), nullptr);
    EXPECT_NE(cache.Find("a", 10, 0xffffffff), nullptr);
    EXPECT_EQ(cache.Find("a", 11, 0xffffffff), nullptr);  // size is part of the key
    cache.Clear();
    // b went when c came in, and Clear releases the remaining a and c.
    EXPECT_EQ(released.size(), 3u);
}

TEST(TextRender, MissingFontFileIsReportedAndMeasuringStillWorks) {
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Open("/nonexistent/font.ttf"));
    Vec2 s = fonts.Measure("关卡", 20);
    EXPECT_GT(s.x, 20.0f);  // two glyphs estimated, not six bytes
    // Two glyphs at the full size of 20 would be exactly 40, so the estimate must stay below full
    // width.
    EXPECT_LT(s.x, 40.0f);
}

}  // namespace
