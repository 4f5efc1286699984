/*
 * Checks where row, column and grid layout groups put the children of a panel, and at what size.
 * The fixture builds a canvas, a panel and numbered children; a test then adds a layout group,
 * sets its fields and either calls SetLayoutNow or lets a frame run. Results are read in top-left
 * coordinates, which match the way the groups fill the panel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Child placement as (x from the parent's left, y down from the parent's top, width, height).
Rect FromTopLeft(const RectTransform* child, const RectTransform* parent) {
    const Rect c = child->GetCanvasRect(), p = parent->GetCanvasRect();
    // Canvas rects have y pointing up, so the distance from the top is the parent's top edge minus
    // the child's. A child at y 45 and 50 high in a panel 100 high gives 100 - 95 = 5.
    return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
}

struct LayoutFixture : ::testing::Test {
    UiWorld w;
    RectTransform* panel = nullptr;
    std::vector<RectTransform*> kids;

    // Children are appended to the list, so call this once per test; the indices then match the
    // creation order.
    void Make(Vec2 panelSize, int n, Vec2 childSize) {
        Canvas* canvas = w.MakeCanvas("C");
        panel = UiWorld::Element("panel", canvas->transform(), panelSize);
        for (int i = 0; i < n; ++i)
            kids.push_back(UiWorld::Element("k" + std::to_string(i), panel->transform(), childSize));
    }
    void ExpectAt(int i, Rect want) {
        const Rect got = FromTopLeft(kids[static_cast<size_t>(i)], panel);
        EXPECT_NEAR(got.x, want.x, 0.01) << "child " << i;
        EXPECT_NEAR(got.y, want.y, 0.01) << "child " << i;
        EXPECT_NEAR(got.width, want.width, 0.01) << "child " << i;
        EXPECT_NEAR(got.height, want.height, 0.01) << "child " << i;
    }
};

}  // namespace

TEST_F(LayoutFixture, RowAlignsTheBlockOfChildren) {
    Make({400, 100}, 3, {100, 50});
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The padding takes 5 off the left and 5 off the top, leaving an area of 395 x 95.
    row->padding = {5, 0, 5, 0};
    row->spacing = 10;
    struct Case {
        TextAnchor align;
        float x0, y;
    } cases[] = {{TextAnchor::UpperLeft, 5, 5},
                 {TextAnchor::MiddleCenter, 42.5f, 27.5f},
                 {TextAnchor::LowerRight, 80, 50}};
    for (const auto& c : cases) {
        row->childAlignment = c.align;
        row->SetLayoutNow();
        // The block is 3 * 100 + 2 * 10 = 320 wide. Centred, it starts at 5 + (395 - 320) / 2 =
        // 42.5 and 5 + (95 - 50) / 2 = 27.5; at the lower right it starts at 80 and 50. Each child
        // follows 110 after the last.
        for (int i = 0; i < 3; ++i) ExpectAt(i, {c.x0 + 110.0f * static_cast<float>(i), c.y, 100, 50});
    }
}

TEST_F(LayoutFixture, ColumnControlsSizesAndSkipsInactiveChildren) {
    Make({200, 330}, 4, {50, 50});
    kids[1]->gameObject()->SetActive(false);
    kids[2]->gameObject()->SetActive(false);
    w.t.runtime.BeginBatch();  // as a template does: authored fields first, then OnEnable
    auto* col = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    col->spacing = 15;
    col->childControlWidth = col->childControlHeight = true;
    col->childForceExpandHeight = true;
    w.t.runtime.EndBatch();
    // Two active children share the height less one gap: (330 - 15) / 2 = 157.5. The inactive ones
    // take up neither space nor spacing.
    ExpectAt(0, {0, 0, 200, 157.5f});  // laid out as soon as it is enabled
    ExpectAt(3, {0, 172.5f, 200, 157.5f});
    kids[2]->gameObject()->SetActive(true);
    w.t.Frames(1);  // and again in LateUpdate
    // With a third child active there are two gaps, so each gets (330 - 30) / 3 = 100.
    ExpectAt(0, {0, 0, 200, 100});
    ExpectAt(2, {0, 115, 200, 100});
    ExpectAt(3, {0, 230, 200, 100});
    // Without size control the children keep their size and stack from the top.
    col->childControlWidth = col->childControlHeight = false;
    col->childAlignment = TextAnchor::UpperRight;
    kids[0]->sizeDelta = kids[2]->sizeDelta = kids[3]->sizeDelta = {50, 30};
    col->SetLayoutNow();
    // Right alignment gives x = 200 - 50, and the rows step by 30 + 15 = 45. The expand flag is
    // still set but does not spread them out.
    ExpectAt(0, {150, 0, 50, 30});
    ExpectAt(2, {150, 45, 50, 30});
    ExpectAt(3, {150, 90, 50, 30});
}

TEST_F(LayoutFixture, GridFitsColumnsToTheWidth) {
    Make({1000, 1000}, 5, {10, 10});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 200};
    grid->spacing = {16, 16};
    grid->padding.left = 32;
    grid->SetLayoutNow();
    // The padding leaves 968. Three cells with two gaps need 932 and a fourth would need 1248, so
    // there are three columns, 316 apart. Cell size replaces the children's own 10 x 10.
    const float xs[] = {32, 348, 664};
    for (int i = 0; i < 5; ++i) ExpectAt(i, {xs[i % 3], 216.0f * static_cast<float>(i / 3), 300, 200});
}

TEST_F(LayoutFixture, GridWithFixedColumnsCentresTheBlock) {
    Make({1000, 1000}, 3, {10, 10});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 200};
    grid->spacing = {16, 10};
    grid->padding.left = 32;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->SetLayoutNow();
    // Block 616 wide inside 968: starts at 32 + 176.
    ExpectAt(0, {208, 0, 300, 200});
    ExpectAt(1, {524, 0, 300, 200});
    ExpectAt(2, {208, 210, 300, 200});
    // Filling from the right swaps the first two children, while the block itself stays where it
    // was.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->SetLayoutNow();
    ExpectAt(0, {524, 0, 300, 200});
    ExpectAt(1, {208, 0, 300, 200});
}
