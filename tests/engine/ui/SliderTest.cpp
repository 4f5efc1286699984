/*
 * Drives one slider over the range 10 to 20, first through SetValue and then with pointer frames,
 * and checks its value, the fill's canvas rectangle and the change notices. The fixture builds a
 * fresh canvas, slider and fill for each test, so the count of changes starts at zero.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/Slider.h"

using namespace engine;
using uitest::UiWorld;

namespace {

struct SliderFixture : ::testing::Test {
    UiWorld w;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    int changes = 0;

    SliderFixture() {
        Canvas* canvas = w.MakeCanvas("C");
        RectTransform* rt = UiWorld::Element("Slider", canvas->transform(), {400, 40});  // x 340..740
        rt->gameObject()->AddComponent<Image>();
        RectTransform* area = UiWorld::Element("Fill Area", rt->transform(), {});
        area->Stretch();
        fill = UiWorld::Element("Fill", area->transform(), {});
        // The pointer must hit the slider's own image, so the fill drawn over it is left out of
        // raycasts.
        fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
        slider = rt->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->SetRange(10, 20);
        // Added after SetRange, so setting up the range cannot add to the count.
        slider->onValueChanged.AddListener(slider, [this](float) { ++changes; });
    }
};

}  // namespace

TEST_F(SliderFixture, ValuesClampAndMapToTheFill) {
    // For 12.5, (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the 400 wide area is 100. The
    // values 25 and -3 fall outside the range and stop at its ends.
    struct Case {
        float set, value, normalised, fillWidth;
    } cases[] = {{12.5f, 12.5f, 0.25f, 100}, {25, 20, 1, 400}, {-3, 10, 0, 0}, {17.5f, 17.5f, 0.75f, 300}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalised) << c.set;
        EXPECT_NEAR(fill->GetCanvasRect().width, c.fillWidth, 0.01) << c.set;
        EXPECT_FLOAT_EQ(fill->GetCanvasRect().x, 340) << c.set;
    }
    EXPECT_EQ(changes, 4);
    slider->SetValue(17.5f);
    EXPECT_EQ(changes, 4);  // no change, no notice
    slider->wholeNumbers = true;
    slider->SetValue(12.4f);
    EXPECT_FLOAT_EQ(slider->value(), 12);
    slider->SetValueWithoutNotify(15);
    // The fifth notice came from 12.4 rounding to 12; SetValueWithoutNotify added none.
    EXPECT_EQ(changes, 5);
}

TEST_F(SliderFixture, PressAndDragSetTheValueFromThePointer) {
    // (640 - 340) / 400 = 0.75 of the width, so the value is 10 + 0.75 * 10 = 17.5.
    w.Down({640, 960});
    EXPECT_FLOAT_EQ(slider->value(), 17.5f);
    w.Move({440, 960});
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    w.Move({100, 960});  // beyond the end clamps
    EXPECT_FLOAT_EQ(slider->value(), 10);
    w.Up({100, 960});
    w.Move({740, 960});  // no longer held: nothing changes
    EXPECT_FLOAT_EQ(slider->value(), 10);

    slider->direction = Slider::Direction::RightToLeft;
    // The same point now counts from the right: 1 - 0.75 = 0.25 gives 12.5, and the fill covers
    // the last quarter, from x = 340 + 300.
    w.Down({640, 960});
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.75f);
    EXPECT_NEAR(fill->GetCanvasRect().x, 640, 0.01);
    w.Up({640, 960});

    slider->interactable = false;
    // If it were taken, this tap at the left end would give 20.
    w.Tap({340, 960});
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
}
