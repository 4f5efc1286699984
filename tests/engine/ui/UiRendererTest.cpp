/*
 * Builds small canvas trees, lets UiRenderer emit them into a RecordingSink and checks the
 * recorded order, rectangles, fills, colours, clips and rotations. Screen and world canvases go
 * out through separate calls. Expected numbers follow from the screen size given to UiWorld, which
 * must therefore exist before any canvas is made. One test leaves the renderer out and measures
 * Text directly.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using uitest::RecordingSink;
using uitest::UiWorld;

namespace {

Image* MakeImage(const std::string& name, Transform* parent, Vec2 size, Vec2 pos = {}) {
    RectTransform* rt = UiWorld::Element(name, parent, size, pos);
    auto* img = rt->gameObject()->AddComponent<Image>();
    // The sprite carries the object's name because the sink uses the sprite as the entry's label,
    // which is how tests tell images apart.
    img->sprite = name;
    return img;
}

}  // namespace

TEST(UiDrawing, FillsReachTheSinkInPixels) {
    UiWorld w(540, 960);  // half the reference size
    Canvas* canvas = w.MakeCanvas("C");
    Image* bar = MakeImage("bar", canvas->transform(), {400, 40});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->SetFillAmount(0.3f);
    Image* dial = MakeImage("dial", canvas->transform(), {100, 100}, {0, 300});
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = static_cast<int>(FillOrigin::Top);
    dial->fillClockwise = false;
    // Above the full amount on purpose: the sink must receive 1.
    dial->SetFillAmount(1.5f);
    Image* empty = MakeImage("empty", canvas->transform(), {10, 10});
    empty->type = ImageType::Filled;
    // A filled image with nothing to show is not emitted at all, so three of the four images
    // arrive.
    empty->SetFillAmount(0);
    Image* plain = MakeImage("plain", canvas->transform(), {10, 10});
    plain->SetFillAmount(0.2f);  // ignored by a simple image

    RecordingSink sink;
    UiRenderer::EmitScreenCanvases(sink);
    auto images = sink.Of('i');
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0]->label, "bar");
    EXPECT_EQ(images[0]->image.type, ImageType::Filled);
    EXPECT_FLOAT_EQ(images[0]->image.fillAmount, 0.3f);
    EXPECT_EQ(images[0]->image.fillOrigin, 1);
    // At scale 0.5 the 400 by 40 bar becomes 200 by 20, centred on (270, 480): x = 270 - 100 and y
    // = 480 - 10.
    EXPECT_EQ(images[0]->image.rect, (Rect{170, 470, 200, 20}));
    EXPECT_EQ(images[1]->label, "dial");
    EXPECT_EQ(images[1]->image.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(images[1]->image.fillAmount, 1);
    EXPECT_FALSE(images[1]->image.fillClockwise);
    EXPECT_EQ(images[1]->image.fillOrigin, 2);
    EXPECT_EQ(images[2]->label, "plain");
    // Although 0.2 was set, a simple image goes out as full.
    EXPECT_FLOAT_EQ(images[2]->image.fillAmount, 1);
    EXPECT_EQ(sink.Of('c')[0]->canvas.scaleFactor, 0.5f);
}

TEST(UiDrawing, CanvasOrderVisibilityAlphaAndClip) {
    UiWorld w;
    // Made first but with the higher order, so the expected sequence can only come from the
    // sorting order.
    Canvas* top = w.MakeCanvas("Top", 3);
    Canvas* bottom = w.MakeCanvas("Bottom", 1);
    Image* back = MakeImage("back", bottom->transform(), {100, 100});
    // An inactive object and, on the next line, a disabled component are two separate ways for an
    // image to stay undrawn.
    MakeImage("hidden", back->transform(), {10, 10})->gameObject()->SetActive(false);
    MakeImage("off", back->transform(), {10, 10})->SetEnabled(false);
    Image* front = MakeImage("front", top->transform(), {300, 300});
    front->color = {1, 0, 0, 0.8f};
    // The group's alpha multiplies into everything below it: 0.8 * 0.5 = 0.4 for the front image
    // and 1 * 0.5 for the text.
    top->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The mask clips what lies under this object but not the object's own image.
    front->gameObject()->AddComponent<RectMask2D>();
    Image* inner = MakeImage("inner", front->transform(), {1000, 20});
    RectTransform* label = UiWorld::Element("label", inner->transform(), {100, 40});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "关卡 12";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;

    RecordingSink sink;
    UiRenderer::EmitScreenCanvases(sink);
    std::string order;
    // The bracket marks where a canvas begins, so the string shows both the drawing order and
    // which canvas each entry belongs to.
    for (auto& e : sink.entries) order += (e.kind == 'c' ? "[" : "") + e.label + " ";
    EXPECT_EQ(order, "[Bottom back [Top front inner 关卡 12 ");
    auto images = sink.Of('i');
    EXPECT_FLOAT_EQ(images[1]->image.color.a, 0.4f);
    EXPECT_FALSE(images[1]->image.clipped);
    EXPECT_TRUE(images[2]->image.clipped);
    // The clip is the front image's own rectangle, 300 by 300 around (540, 960): x = 540 - 150 and
    // y = 960 - 150. The inner image is 1000 wide and would reach past it.
    EXPECT_EQ(images[2]->image.clip, (Rect{390, 810, 300, 300}));
    auto texts = sink.Of('t');
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->text.fontSize, 48);
    EXPECT_EQ(texts[0]->text.alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(texts[0]->text.color.a, 0.5f);

    top->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    RecordingSink again;
    UiRenderer::EmitScreenCanvases(again);
    // With the group at alpha 0 its images are dropped rather than sent as transparent, which
    // leaves the one on the bottom canvas.
    EXPECT_EQ(again.Of('i').size(), 1u);
}

TEST(UiDrawing, WorldCanvasesAreDrawnApartInCanvasUnits) {
    UiWorld w;
    Canvas* hp = w.MakeCanvas("HealthBar");
    hp->renderMode = RenderMode::WorldSpace;
    hp->gameObject()->AddComponent<RectTransform>()->sizeDelta = {200, 20};
    hp->transform()->SetLocalPosition({3, 4, 5});
    hp->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* fill = UiWorld::Element("fill", hp->transform(), {});
    fill->Stretch();
    fill->gameObject()->AddComponent<Image>();

    // Two sinks, so that a canvas sent by the wrong call would show up.
    RecordingSink screen, world;
    UiRenderer::EmitScreenCanvases(screen);
    UiRenderer::EmitWorldCanvases(world);
    EXPECT_TRUE(screen.entries.empty());
    ASSERT_EQ(world.entries.size(), 2u);
    const UiCanvasDraw& c = world.entries[0].canvas;
    EXPECT_EQ(c.mode, RenderMode::WorldSpace);
    EXPECT_NEAR(c.origin.x, 3, 1e-5);
    // The axes carry the scale: one canvas unit is 0.01 in the world, so the bar is 200 * 0.01 = 2
    // wide there.
    EXPECT_NEAR(c.axisX.x, 0.01, 1e-6);
    EXPECT_NEAR(c.axisY.y, 0.01, 1e-6);
    // The rectangle stays in canvas units around the canvas's own centre, -200 / 2 and -20 / 2;
    // position and scale are left to the origin and axes.
    EXPECT_EQ(world.entries[1].image.rect, (Rect{-100, -10, 200, 20}));
}

TEST(UiDrawing, DefaultMeasurerCountsWideCharactersAsOneEm) {
    Text::SetMeasurer(nullptr);  // whatever a renderer installed before
    Text t;
    t.fontSize = 20;
    t.text = "ab";
    // A narrow character is half an em, so 2 * 10 = 20 wide, and a line is 1.2 times the font
    // size, 24 high.
    EXPECT_EQ(t.PreferredSize(), (Vec2{20, 24}));
    t.text = "关卡 12";  // two wide, three narrow
    // 2 * 20 + 3 * 10; the space counts as a narrow character.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 70);
    t.text = "a\nbcd";
    // The widest line sets the width, 3 * 10 for "bcd", and two lines give 2 * 24.
    EXPECT_EQ(t.PreferredSize(), (Vec2{30, 48}));
}

TEST(UiDrawing, RotationAndPivotAreGivenForTheQuad) {
    UiWorld w;
    Canvas* canvas = w.MakeCanvas("C");
    Image* icon = MakeImage("icon", canvas->transform(), {100, 100});
    icon->GetComponent<RectTransform>()->pivot = {0, 0};
    icon->transform()->SetLocalEulerAngles({0, 0, 30});
    Image* child = MakeImage("child", icon->transform(), {10, 10});
    child->transform()->SetLocalEulerAngles({0, 0, 15});
    RecordingSink sink;
    UiRenderer::EmitScreenCanvases(sink);
    auto images = sink.Of('i');
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(images[0]->image.rotation, 30, 1e-3);
    // The element is placed by its pivot, here a corner, so the pivot sits at the centre of the
    // 1080 by 1920 screen and rotation does not move it.
    EXPECT_EQ(images[0]->image.pivot, (Vec2{540, 960}));
    EXPECT_NEAR(images[1]->image.rotation, 45, 1e-3);  // rotations add up the tree
}
