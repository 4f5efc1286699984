/*
 * Checks how canvases scale to the screen and how anchors, pivots, size deltas and scale turn into
 * rectangles. Each test builds a world of a given screen size and a canvas, places elements on it,
 * and compares either canvas units or screen pixels. Both have their origin at the lower left with
 * y pointing up, except on the world-space canvas, which is measured around its own centre.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"

using namespace engine;
using uitest::UiWorld;

namespace {

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
    EXPECT_NEAR(got.width, want.width, 0.01) << what;
    EXPECT_NEAR(got.height, want.height, 0.01) << what;
}

enum Shape { Centred, TopRightCorner, StretchMargins, BottomBar };

// Starts from a centred 200 x 100 element and changes only what the shape needs, so the first case
// has nothing to do.
RectTransform* MakeShape(Shape s, Transform* parent) {
    auto* rt = UiWorld::Element("e", parent, {200, 100});
    switch (s) {
        case Centred:
            break;
        case TopRightCorner:
            rt->SetAnchors({1, 1}, {1, 1});
            rt->pivot = {1, 1};
            // With anchor and pivot both in the corner, negative offsets move the element inwards:
            // on a 1080 x 1920 canvas its right edge is at 1060 and its top at 1900.
            rt->anchoredPosition = {-20, -20};
            rt->sizeDelta = {100, 50};
            break;
        case StretchMargins:
            rt->SetAnchors({0, 0}, {1, 1});
            // With stretched anchors the size delta is added to the parent's size, so -80 leaves a
            // margin of 40 on each side of the centred pivot.
            rt->sizeDelta = {-80, -80};
            break;
        case BottomBar:
            rt->SetAnchors({0, 0}, {1, 0});
            rt->pivot = {0.5f, 0};
            rt->sizeDelta = {0, 200};
            break;
    }
    return rt;
}

}  // namespace

TEST(CanvasScaling, FitsTheReferenceAndExtendsAlongTheSpareAxis) {
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    } cases[] = {{1080, 1920, 1, 1080, 1920},          {720, 1280, 2.0f / 3, 1080, 1920},
                 {2160, 3840, 2, 1080, 1920},          {1080, 2400, 1, 1080, 2400},
                 {1440, 1920, 1, 1440, 1920},          {540, 1200, 0.5f, 1080, 2400},
                 {1920, 1080, 0.5625f, 3413.33f, 1920}};
    // The scale is the smaller of width / 1080 and height / 1920, so the whole reference area fits
    // and the other axis gains room. For 1920 x 1080 that is 0.5625, which makes the canvas 1920 /
    // 0.5625 = 3413.33 wide.
    for (const auto& c : cases) {
        UiWorld w(c.w, c.h);
        Canvas* canvas = w.MakeCanvas("C");
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        ExpectRect(canvas->CanvasRect(), {0, 0, c.canvasW, c.canvasH},
                   std::to_string(c.w) + "x" + std::to_string(c.h));
    }
}

TEST(RectPlacement, AnchorsAndPivotInScreenPixels) {
    struct Case {
        int w, h;
        Shape shape;
        Rect px;
    } cases[] = {
        {1080, 1920, Centred, {440, 910, 200, 100}},
        {1080, 1920, TopRightCorner, {960, 1850, 100, 50}},
        {720, 1280, TopRightCorner, {640, 1233.33f, 66.67f, 33.33f}},
        {1080, 2400, TopRightCorner, {960, 2330, 100, 50}},
        {1440, 1920, Centred, {620, 910, 200, 100}},
        {1440, 1920, StretchMargins, {40, 40, 1360, 1840}},
        {720, 1280, StretchMargins, {26.67f, 26.67f, 666.67f, 1226.67f}},
        {1080, 2400, BottomBar, {0, 0, 1080, 200}},
        {2160, 3840, BottomBar, {0, 0, 2160, 400}},
    };
    // Expected pixels are canvas units times the scale. At 720 x 1280 the scale is 2/3, so the
    // corner element at 960, 1850 lands on 640, 1233.33.
    for (const auto& c : cases) {
        UiWorld w(c.w, c.h);
        Canvas* canvas = w.MakeCanvas("C");
        RectTransform* rt = MakeShape(c.shape, canvas->transform());
        ExpectRect(rt->GetScreenRect(), c.px,
                   std::to_string(c.w) + "x" + std::to_string(c.h) + " shape " + std::to_string(c.shape));
    }
}

TEST(RectPlacement, NestedElementsAndScaleAboutThePivot) {
    UiWorld w;
    Canvas* canvas = w.MakeCanvas("C");
    RectTransform* parent = UiWorld::Element("p", canvas->transform(), {400, 400});
    RectTransform* child = UiWorld::Element("c", parent->transform(), {100, 100}, {}, {1, 1});
    child->pivot = {1, 1};
    // The parent covers 340 to 740 by 760 to 1160, and the child hangs in its upper right corner.
    ExpectRect(child->GetCanvasRect(), {640, 1060, 100, 100}, "unscaled");

    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(parent->GetCanvasRect(), {440, 860, 200, 200}, "scaled parent");
    // The parent shrinks about its centre, so its upper right corner moves to 640, 1060, and the
    // child, now 50 wide, ends there.
    ExpectRect(child->GetCanvasRect(), {590, 1010, 50, 50}, "child of scaled parent");

    child->transform()->SetLocalScale({2, 2, 1});
    // Doubling the child keeps its own upper right corner at 640, 1060 and grows it to the left
    // and down.
    ExpectRect(child->GetCanvasRect(), {540, 960, 100, 100}, "child scaled about its own pivot too");
    // Layout size ignores scale.
    EXPECT_FLOAT_EQ(child->rect().width, 100);
}

TEST(RectPlacement, StretchedSizeAndSetSize) {
    UiWorld w;
    Canvas* canvas = w.MakeCanvas("C");
    RectTransform* parent = UiWorld::Element("p", canvas->transform(), {400, 400});
    RectTransform* child = UiWorld::Element("c", parent->transform(), {-100, -50});
    child->SetAnchors({0, 0}, {1, 1});
    // The size is 400 - 100 by 400 - 50. The position is measured from the pivot, which is in the
    // middle, so it is minus half of that.
    ExpectRect(child->rect(), {-150, -175, 300, 350}, "rect at pivot");
    child->SetSize({100, 100});
    // SetSize takes the final size and keeps the anchors, so the delta has to cancel the stretched
    // part: 100 - 400 = -300.
    EXPECT_EQ(child->sizeDelta, (Vec2{-300, -300}));
    ExpectRect(child->GetCanvasRect(), {490, 910, 100, 100}, "after SetSize");
    // An object without a RectTransform passes its parent's rect on.
    auto* plain = GameObject::Create("plain", parent->transform());
    RectTransform* inner = UiWorld::Element("i", plain->transform(), {10, 10}, {}, {0, 0});
    inner->pivot = {0, 0};
    // Anchor and pivot are both at the lower left, so the result is that corner of the panel two
    // levels up.
    ExpectRect(inner->GetCanvasRect(), {340, 760, 10, 10}, "through a plain object");
}

TEST(RectPlacement, WorldSpaceCanvasUsesItsOwnSize) {
    UiWorld w;
    Canvas* canvas = w.MakeCanvas("Bar");
    canvas->renderMode = RenderMode::WorldSpace;
    auto* root = canvas->gameObject()->AddComponent<RectTransform>();
    root->sizeDelta = {200, 40};
    RectTransform* fill = UiWorld::Element("fill", canvas->transform(), {0, 0});
    fill->Stretch();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    // A world-space canvas takes its size from its own RectTransform and not from the screen. Its
    // scale is 1, and the stretched child covers 200 x 40 around the origin.
    ExpectRect(fill->GetScreenRect(), {-100, -20, 200, 40}, "world canvas units");
}
