/*
 * Checks UI drawing by reading pixels back from an offscreen backend. The fixture tests hand one
 * image or text description at a time to a BackendUiSink between BeginCanvas and EndCanvas, inside
 * one backend frame, and then probe points that must be lit or dark. Two further tests build
 * canvases out of game objects and let RenderSystem do the drawing during a runtime frame.
 * Rectangles count y upwards from the bottom while pixels count it downwards from the top, so
 * expected points are flipped vertically.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/BackendUiSink.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

constexpr Color FILL{1, 0, 0, 1};

// One image over the whole 100x100 screen (rects are bottom-left based, pixels top-left).
class UiSinkTest : public ::testing::Test {
  protected:
    // Looks at the red channel only, which suits FILL: a blue image counts as dark here, just as
    // the black background does.
    bool Lit(int x, int y) const { return be.GetPixel(x, y).r > 128; }
    // Runs one complete frame. Starting from black is what lets a test call this several times and
    // still expect dark pixels where the previous image was lit.
    void Draw(const UiImageDraw& d) {
        be.BeginFrame(Color::Black());
        UiCanvasDraw c;
        sink.BeginCanvas(c);
        sink.DrawImage(d);
        sink.EndCanvas();
        be.EndFrame();
    }
    UiImageDraw Full() const {
        UiImageDraw d;
        d.rect = {0, 0, 100, 100};
        d.color = FILL;
        return d;
    }
    // Must stay declared before the sink, which is constructed from it; members are initialised in
    // declaration order and destroyed in reverse.
    OffscreenRenderBackend be{100, 100};
    BackendUiSink sink{be};
};

TEST_F(UiSinkTest, LinearFillsFromEachOrigin) {
    // Each row has one pixel inside the filled part and one outside. Horizontal from origin 1 at
    // 0.3 covers x 70 to 100, so 90 is lit and 60 is dark; vertical from origin 0 at 0.25 covers
    // pixel rows 75 to 100, so 90 is lit and 60 is dark.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        int litX, litY, darkX, darkY;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 25, 50, 75, 50},
        {FillMethod::Horizontal, 1, 0.3f, 90, 50, 60, 50},
        {FillMethod::Vertical, 0, 0.25f, 50, 90, 50, 60},  // from the bottom: low rows lit
        {FillMethod::Vertical, 1, 0.25f, 50, 10, 50, 40},
    };
    for (const Case& c : cases) {
        UiImageDraw d = Full();
        d.type = ImageType::Filled;
        d.fillMethod = c.method;
        d.fillOrigin = c.origin;
        d.fillAmount = c.amount;
        Draw(d);
        EXPECT_TRUE(Lit(c.litX, c.litY)) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_FALSE(Lit(c.darkX, c.darkY)) << static_cast<int>(c.method) << "/" << c.origin;
    }
}

TEST_F(UiSinkTest, RadialFillSweepsFromItsOrigin) {
    UiImageDraw d = Full();
    d.type = ImageType::Filled;
    d.fillMethod = FillMethod::Radial360;
    d.fillOrigin = 2;  // top
    d.fillAmount = 0.25f;
    d.fillClockwise = true;
    Draw(d);
    EXPECT_TRUE(Lit(80, 20));   // top-right quarter
    // This point is about 64 pixels from the centre, so a fan with a radius of only 50 would miss
    // it.
    EXPECT_TRUE(Lit(95, 5));    // its corner too: the fan reaches the rectangle's corner
    EXPECT_FALSE(Lit(20, 20));  // top-left
    EXPECT_FALSE(Lit(80, 80));  // bottom-right
    // Three quarters the other way round from the top pass through top-left, bottom-left and
    // bottom-right, leaving only the top-right quarter dark.
    d.fillClockwise = false;
    d.fillAmount = 0.75f;
    Draw(d);
    EXPECT_TRUE(Lit(20, 20));
    EXPECT_TRUE(Lit(20, 80));
    EXPECT_TRUE(Lit(80, 80));
    EXPECT_FALSE(Lit(80, 20));
}

TEST_F(UiSinkTest, SpritesAreProceduralShapes) {
    // The shape is chosen from the sprite's name: a path prefix does not hinder the match, and a
    // name such as "Bar" gives a plain quad.
    EXPECT_EQ(BackendUiSink::ShapeOf("UI/Circle"), BackendUiSink::SpriteShape::Ellipse);
    EXPECT_EQ(BackendUiSink::ShapeOf("RoundedPanel"), BackendUiSink::SpriteShape::Rounded);
    EXPECT_EQ(BackendUiSink::ShapeOf("Bar"), BackendUiSink::SpriteShape::Quad);
    UiImageDraw d = Full();
    d.sprite = "Circle";
    Draw(d);
    EXPECT_TRUE(Lit(50, 50));
    // 47 pixels above the centre, just inside the radius of 50; the corner point (4, 4) is about
    // 65 away and stays dark.
    EXPECT_TRUE(Lit(50, 3));
    EXPECT_FALSE(Lit(4, 4));
    d.sprite = "RoundedPanel";
    Draw(d);
    EXPECT_TRUE(Lit(10, 50));
    EXPECT_FALSE(Lit(1, 1));
    // Together with the dark corner at (1, 1) this shows that only the corners are cut, not the
    // whole border.
    EXPECT_TRUE(Lit(50, 1));
}

TEST_F(UiSinkTest, ClippedAndRotatedImages) {
    UiImageDraw d = Full();
    d.clipped = true;
    // Rectangles are x, y, width, height, so this keeps the left half of the image.
    d.clip = {0, 0, 50, 100};
    Draw(d);
    EXPECT_TRUE(Lit(25, 50));
    EXPECT_FALSE(Lit(75, 50));

    UiImageDraw r;
    r.rect = {40, 0, 20, 100};  // a tall bar turned a quarter becomes a wide one
    r.color = FILL;
    r.rotation = 90;
    // The pivot is a point in canvas units, here the bar's own centre. The turned bar covers x 0
    // to 100 and y 40 to 60, so both probes below would give the opposite result without the
    // rotation.
    r.pivot = {50, 50};
    Draw(r);
    EXPECT_TRUE(Lit(10, 50));
    EXPECT_FALSE(Lit(50, 10));
}

// A picture keeps its rows the right way up and stays inside a clip.
TEST_F(UiSinkTest, TexturedImagesShowThePictureUpright) {
    // Quarters: red, green on top; blue, white below.
    constexpr int N = 16;
    // Starts as opaque white; the loop only clears colour channels, so alpha stays 255 and the
    // lower right quarter needs no case of its own.
    std::vector<uint8_t> px(N * N * 4, 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            uint8_t* p = &px[(y * N + x) * 4];
            const bool right = x >= N / 2, below = y >= N / 2;
            // Clears blue and one more channel: green on the left, which leaves red, or red on the
            // right, which leaves green.
            if (!below) p[right ? 0 : 1] = p[2] = 0;  // red left, green right
            if (below && !right) p[0] = p[1] = 0;     // blue
        }
    const TextureId tex = be.CreateTexture(N, N, px.data());
    ASSERT_NE(tex, 0u);
    // Names the bright channels of a pixel, so white reads "rgb" and the black background reads as
    // an empty string.
    auto at = [&](int x, int y) {
        Rgba8 c = be.GetPixel(x, y);
        return std::string(c.r > 128 ? "r" : "") + (c.g > 128 ? "g" : "") + (c.b > 128 ? "b" : "");
    };
    UiImageDraw d = Full();
    // A white tint lets the picture's own colours through; the red of FILL would hide the green
    // and blue quarters.
    d.color = {1, 1, 1, 1};
    d.texture = tex;
    Draw(d);
    EXPECT_EQ(at(25, 25), "r");
    EXPECT_EQ(at(75, 25), "g");
    EXPECT_EQ(at(25, 75), "b");
    EXPECT_EQ(at(75, 75), "rgb");

    d.clipped = true;
    d.clip = {0, 50, 50, 50};  // the upper-left quarter (rects are bottom-left based)
    Draw(d);
    EXPECT_EQ(at(25, 25), "r");
    EXPECT_EQ(at(75, 25), "");
    EXPECT_EQ(at(25, 75), "");

    be.DestroyTexture(tex);
}

TEST_F(UiSinkTest, TextIsAlignedInsideItsRect) {
    // Glyph pixels can only be checked when the backend has opened a font.
    if (!be.Fonts().IsOpen()) GTEST_SKIP() << "no font";
    be.BeginFrame(Color::Black());
    sink.BeginCanvas({});
    UiTextDraw t;
    t.rect = {0, 0, 100, 100};
    t.utf8 = "关卡";
    t.fontSize = 20;
    t.color = Color::White();
    t.alignment = TextAnchor::LowerRight;
    sink.DrawText(t);
    sink.EndCanvas();
    be.EndFrame();
    int lowerRight = 0, upperLeft = 0;
    // The second counter takes everything outside the lower right region, not just the upper left,
    // so its expected zero means no bright text pixel strayed anywhere else.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (be.GetPixel(x, y).g > 128) (x >= 50 && y >= 60 ? lowerRight : upperLeft)++;
    EXPECT_GT(lowerRight, 40);
    EXPECT_EQ(upperLeft, 0);
    EXPECT_NEAR(sink.Measure("关卡", 20).x, be.MeasureText("关卡", 20).x, 0.5f);
}

TEST(UiThroughRenderSystem, ScreenCanvasIsDrawnOverTheWorldAndTextUsesTheFont) {
    testing_support::TestRuntime rt;
    OffscreenRenderBackend be(108, 192);
    RenderSystem system(be);
    rt.runtime.AddSystem(&system);
    GameObject* canvasGo = GameObject::Create("HomeCanvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvasGo->transform());
    auto* rtf = panel->AddComponent<RectTransform>();
    // Anchors spanning half the parent's width and its full height, with a zero sizeDelta, make
    // the panel x 0 to 54 of the 108 pixel screen.
    rtf->SetAnchors({0, 0}, {0.5f, 1});
    rtf->sizeDelta = {0, 0};
    auto* img = panel->AddComponent<Image>();
    img->color = Color(0, 0, 1, 1);
    rt.Frames(1);
    EXPECT_GT(be.GetPixel(20, 100).b, 200);  // left half of the screen
    EXPECT_LT(be.GetPixel(80, 100).b, 100);
    if (be.Fonts().IsOpen()) {
        Text probe;
        probe.text = "完成更多关卡解锁";
        probe.fontSize = 40;
        EXPECT_NEAR(probe.preferredWidth(), be.MeasureText(probe.text, 40).x, 1.0f);
    }
    // The system is declared after the runtime and so is destroyed first; removing it here keeps
    // the runtime from holding a pointer to a dead object.
    rt.runtime.RemoveSystem(&system);
}

TEST(UiThroughRenderSystem, WorldCanvasIsProjectedThroughTheCamera) {
    testing_support::TestRuntime rt;
    OffscreenRenderBackend be(100, 100);
    RenderSystem system(be);
    rt.runtime.AddSystem(&system);
    GameObject* camGo = GameObject::Create("Cam");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->backgroundColor = Color::Black();

    GameObject* canvasGo = GameObject::Create("HealthBar");
    canvasGo->transform()->SetPosition({2, 0, 0});
    canvasGo->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units = 1 m
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // 200 by 100 units at scale 0.01 is 2 m by 1 m around (2, 0), that is x 1 to 3 and y -0.5 to
    // 0.5. The probes below take two points inside, one to the left and one above.
    canvasGo->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    GameObject* fill = GameObject::Create("Fill", canvasGo->transform());
    fill->AddComponent<RectTransform>()->Stretch();
    fill->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    rt.Frames(1);

    Camera* cam = camGo->GetComponent<Camera>();
    auto px = [&](Vec3 w) {
        Vec3 s = cam->WorldToScreenPoint(w);
        // Screen points count y from the bottom and pixels from the top, hence the flip by the
        // target's height of 100.
        return be.GetPixel(static_cast<int>(s.x), static_cast<int>(100 - s.y));
    };
    EXPECT_GT(px({2, 0, 0}).g, 200);
    EXPECT_GT(px({2.7f, 0.3f, 0}).g, 200);
    EXPECT_LT(px({0, 0, 0}).g, 50);
    EXPECT_LT(px({2, 0.8f, 0}).g, 50);
    rt.runtime.RemoveSystem(&system);
}

}  // namespace

TEST_F(UiSinkTest, PillAndTriangleSpritesKeepTheirOutlines) {
    // The pill's ends have radius 20 around (20, 50) and (80, 50): (4, 50) is 16 away and lit, (3,
    // 33) is about 24 away and dark. The triangle is 10 wide at row 10, so (50, 10) is lit and
    // (10, 10) is dark.
    struct Case {
        const char* sprite;
        Rect rect;
        int litX, litY, darkX, darkY;
    } cases[] = {
        // A pill 100 wide and 40 tall: its ends are half-circles, so a corner of the rectangle stays dark.
        {"pill", {0, 30, 100, 40}, 50, 50, 3, 33},
        {"pill", {0, 30, 100, 40}, 4, 50, 97, 67},
        // A triangle's apex is the top middle (canvas y grows upwards, pixels downwards).
        {"triangle", {0, 0, 100, 100}, 50, 10, 10, 10},
        {"triangle", {0, 0, 100, 100}, 5, 95, 90, 20},
    };
    for (const Case& c : cases) {
        UiImageDraw d = Full();
        d.rect = c.rect;
        d.sprite = c.sprite;
        Draw(d);
        EXPECT_TRUE(Lit(c.litX, c.litY)) << c.sprite << " at " << c.litX << "," << c.litY;
        EXPECT_FALSE(Lit(c.darkX, c.darkY)) << c.sprite << " at " << c.darkX << "," << c.darkY;
    }
}

// Frame after frame the same image is drawn from what it built the frame before; any change to what
// it asks for builds it afresh, and the picture follows.
TEST_F(UiSinkTest, UnchangedImagesAreReusedAndChangedOnesRebuilt) {
    auto frame = [&](const UiImageDraw& d) {
        sink.SetView(nullptr);  // once a frame, as the render system does
        Draw(d);
    };
    // One altered property with the pixels that prove it reached the screen. A litX of -1 skips
    // the lit check, needed for the blue case because Lit sees only red. For the rect case, half
    // of a 40 wide image ends at x 20, so 10 is lit and 30 is dark.
    struct Change {
        const char* what;
        void (*apply)(UiImageDraw&);
        int litX, litY, darkX, darkY;
    } changes[] = {
        {"fill amount", [](UiImageDraw& x) { x.fillAmount = 0.9f; }, 85, 50, 95, 50},
        {"fill origin", [](UiImageDraw& x) { x.fillOrigin = 1; }, 75, 50, 25, 50},
        {"rect", [](UiImageDraw& x) { x.rect = {0, 0, 40, 100}; }, 10, 50, 30, 50},
        {"sprite", [](UiImageDraw& x) { x.sprite = "circle"; }, 40, 50, 5, 5},
        {"colour", [](UiImageDraw& x) { x.color = Color{0, 0, 1, 1}; }, -1, -1, 25, 50},
        {"clip", [](UiImageDraw& x) {
             x.clipped = true;
             x.clip = {0, 50, 100, 50};
         }, 25, 25, 25, 75},
    };
    UiImageDraw half = Full();
    half.type = ImageType::Filled;
    half.fillAmount = 0.5f;
    for (const Change& c : changes) {
        frame(half);
        // The second identical frame is the one that must reuse; the first follows either nothing
        // or the previous row's changed image.
        frame(half);
        EXPECT_EQ(sink.ReusedImages(), 1) << c.what;
        EXPECT_TRUE(Lit(25, 50)) << c.what;
        EXPECT_FALSE(Lit(75, 50)) << c.what;
        UiImageDraw changed = half;
        c.apply(changed);
        // The loop index doubles as the expected reuse count: 0 on the frame that rebuilds, 1 on
        // the next, which draws the same changed image again.
        for (int f = 0; f < 2; ++f) {
            frame(changed);
            EXPECT_EQ(sink.ReusedImages(), f) << c.what;
            if (c.litX >= 0) {
                EXPECT_TRUE(Lit(c.litX, c.litY)) << c.what;
            }
            EXPECT_FALSE(Lit(c.darkX, c.darkY)) << c.what;
        }
    }
}
