/*
 * Sends pointer presses, moves and releases through a small UI world and checks which element
 * reacts. Input goes through the event system, which picks the topmost raycast target under the
 * pointer and passes the event to a handler on it or above it in the hierarchy. Tests observe the
 * outcome through click counters, raw press and release logs, and hover or toggle listeners. They
 * cover draw order, blocking, disabled controls, and the switching off or replacement of the event
 * system itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Records the raw notices, as a sound or analytics component next to a button would.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler {
    // One letter per notice, so the order as well as the number of presses and releases can be
    // compared as a string.
    std::string log;
    void OnPointerDown(const PointerEventData&) override { log += 'd'; }
    void OnPointerUp(const PointerEventData&) override { log += 'u'; }
};

struct Clicks {
    int count = 0;
    void Watch(Button* b) {
        // The listener captures this, so the counter must stay at the same address and outlive any
        // tap on the watched button.
        b->onClick.AddListener(b, [this] { ++count; });
    }
};

// The middle of the 1080 x 1920 screen that the world uses by default, where elements without an
// offset are placed.
const Vec2 CENTRE{540, 960};

struct EventFixture : ::testing::Test {
    UiWorld w;
};

}  // namespace

TEST_F(EventFixture, TopCanvasThenLastDrawnSiblingTakesThePointer) {
    Canvas* low = w.MakeCanvas("Low", 5);
    Canvas* high = w.MakeCanvas("High", 10);
    Button* a = UiWorld::MakeButton("a", low->transform(), {200, 200});
    Button* b = UiWorld::MakeButton("b", high->transform(), {200, 200});
    Clicks ca, cb;
    ca.Watch(a);
    cb.Watch(b);
    w.Tap(CENTRE);
    EXPECT_EQ(cb.count, 1);
    EXPECT_EQ(ca.count, 0);
    // Lowering the order from 10 to 1 puts this canvas beneath the one at 5, and the next tap must
    // already follow the change.
    high->SetSortingOrder(1);
    w.Tap(CENTRE);
    EXPECT_EQ(ca.count, 1);
    EXPECT_EQ(cb.count, 1);

    // Inside one canvas the later sibling is drawn over the earlier one.
    Button* x = UiWorld::MakeButton("x", low->transform(), {100, 100}, {300, 0});
    Button* y = UiWorld::MakeButton("y", low->transform(), {100, 100}, {320, 0});
    Clicks cx, cy;
    cx.Watch(x);
    cy.Watch(y);
    // The buttons cover x from 790 to 890 and from 810 to 910, so 850 lies in both and sibling
    // order decides.
    w.Tap({850, 960});
    EXPECT_EQ(cy.count, 1);
    y->transform()->SetAsFirstSibling();
    w.Tap({850, 960});
    EXPECT_EQ(cx.count, 1);
    EXPECT_EQ(cy.count, 1);
}

TEST(EventBlocking, RaycastTargetsBlockWhatIsBelow) {
    struct Case {
        const char* what;
        bool raycastTarget;
        bool groupBlocks;
        bool clickGetsThrough;
    } cases[] = {{"opaque cover", true, true, false},
                 {"cover that is not a target", false, true, true},
                 {"group that lets rays through", true, false, true}};
    // The cover fills the whole upper canvas. It stops the tap only if it is a raycast target and
    // its group blocks rays; either one being false lets the button below get the click.
    for (const auto& c : cases) {
        UiWorld w2;
        Canvas* under = w2.MakeCanvas("Under", 0);
        Canvas* over = w2.MakeCanvas("Over", 1);
        Clicks clicks;
        clicks.Watch(UiWorld::MakeButton("b", under->transform(), {200, 200}));
        RectTransform* cover = UiWorld::Element("cover", over->transform(), {0, 0});
        cover->Stretch();
        cover->gameObject()->AddComponent<Image>()->raycastTarget = c.raycastTarget;
        over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
        w2.Tap(CENTRE);
        EXPECT_EQ(clicks.count, c.clickGetsThrough ? 1 : 0) << c.what;
    }
}

TEST_F(EventFixture, ALabelOnAButtonPassesTheClickUp) {
    Canvas* canvas = w.MakeCanvas("C");
    Button* b = UiWorld::MakeButton("Play", canvas->transform(), {300, 120});
    RectTransform* label = UiWorld::Element("Label", b->transform(), {0, 0});
    label->Stretch();
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "开始";
    // This makes the label, not the button, the topmost hit, so the click arrives only if the
    // search for a handler climbs to the parent.
    text->raycastTarget = true;
    Clicks clicks;
    clicks.Watch(b);
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventFixture, ClickNeedsTheReleaseOverThePressedButton) {
    Canvas* canvas = w.MakeCanvas("C");
    Button* a = UiWorld::MakeButton("a", canvas->transform(), {200, 200}, {-300, 0});
    Button* b = UiWorld::MakeButton("b", canvas->transform(), {200, 200}, {300, 0});
    auto* probe = a->gameObject()->AddComponent<Probe>();
    Clicks ca, cb;
    ca.Watch(a);
    cb.Watch(b);
    const Vec2 onA{240, 960}, onB{840, 960}, empty{540, 300};

    // Pressed on one button and released on another: neither is clicked.
    w.Down(onA);
    w.Move(onB);
    w.Up(onB);
    EXPECT_EQ(ca.count + cb.count, 0);
    EXPECT_EQ(probe->log, "du");  // the release still goes to the button that took the press

    // A press on empty space belongs to no button, so releasing over one yields neither a click
    // nor a release notice.
    w.Down(empty);
    w.Move(onA);
    w.Up(onA);
    EXPECT_EQ(ca.count, 0);
    EXPECT_EQ(probe->log, "du");

    // Leaving the button and coming back before the release still counts; only the places of press
    // and release matter.
    w.Down(onA);
    w.Move(empty);
    w.Move(onA);
    w.Up(onA);
    EXPECT_EQ(ca.count, 1);
    EXPECT_EQ(probe->log, "dudu");
}

TEST_F(EventFixture, SwitchedOffEventSystemIgnoresThePointer) {
    Canvas* canvas = w.MakeCanvas("C");
    Button* b = UiWorld::MakeButton("b", canvas->transform(), {200, 200});
    auto* probe = b->gameObject()->AddComponent<Probe>();
    Clicks clicks;
    clicks.Watch(b);
    w.events->SetEnabled(false);
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(probe->log, "");
    EXPECT_TRUE(w.events->IsPointerOverGameObject());  // a query, not a reaction

    // A press made before switching off is forgotten, not clicked later.
    w.events->SetEnabled(true);
    w.Down(CENTRE);
    w.events->SetEnabled(false);
    // A frame passes while the system is off, then it is switched on before the release. The log
    // stays at a single press: the forgotten button gets no release notice either.
    w.t.Frames(1);
    w.events->SetEnabled(true);
    w.Up(CENTRE);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(probe->log, "d");

    // Deactivating the whole object has the same effect as disabling the component, and once
    // reactivated it is the current event system again.
    w.events->gameObject()->SetActive(false);
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 0);
    w.events->gameObject()->SetActive(true);
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(EventSystem::current(), w.events);
}

TEST_F(EventFixture, NonInteractableButtonsStayQuietButStillBlock) {
    Canvas* canvas = w.MakeCanvas("C");
    RectTransform* panel = UiWorld::Element("panel", canvas->transform(), {600, 600});
    Button* b = UiWorld::MakeButton("b", panel->transform(), {200, 200});
    auto* probe = b->gameObject()->AddComponent<Probe>();
    std::string hook;
    // The hook reports true on press and false on release, so one complete tap reads as plus then
    // minus.
    b->pressHook = [&](Button&, bool pressed) { hook += pressed ? '+' : '-'; };
    int downs = 0;
    b->onPointerDown.AddListener(b, [&](const PointerEventData&) { ++downs; });
    Clicks clicks;
    clicks.Watch(b);

    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(hook, "+-");

    b->interactable = false;
    w.Tap(CENTRE);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    b->interactable = true;
    // The group sits on the parent panel, so the button is blocked by an ancestor although its own
    // flag is true again.
    group->interactable = false;
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(hook, "+-");
    // Three taps in all, of which just the first found the button interactable. Clicks, the
    // button's own events and the hook respect the flag, while handler components beside the
    // button do not depend on it.
    EXPECT_EQ(probe->log, "dududu");  // raw notices arrive regardless
    // Clicking from code obeys the same rule and reports false when refused.
    EXPECT_FALSE(b->Click());
}

TEST_F(EventFixture, PointerOverUiAndHover) {
    Canvas* canvas = w.MakeCanvas("C");
    Button* b = UiWorld::MakeButton("b", canvas->transform(), {200, 200});
    std::string hover;
    b->onPointerEnter.AddListener(b, [&](const PointerEventData&) { hover += "in "; });
    b->onPointerExit.AddListener(b, [&](const PointerEventData&) { hover += "out "; });
    EXPECT_FALSE(w.events->IsPointerOverGameObject());  // no pointer seen yet
    w.Move(CENTRE);
    EXPECT_TRUE(w.events->IsPointerOverGameObject());
    EXPECT_TRUE(b->isHovered());
    w.Move({10, 10});
    EXPECT_FALSE(w.events->IsPointerOverGameObject());
    EXPECT_EQ(hover, "in out ");
    // Hidden UI is not hit.
    w.Move(CENTRE);
    canvas->gameObject()->SetActive(false);
    // The pointer has not moved and no frame has run since the canvas was hidden, so the query
    // must look at the current state of the UI, not at a remembered hit.
    EXPECT_FALSE(w.events->IsPointerOverGameObject());
}

TEST_F(EventFixture, ToggleFlipsOnClick) {
    Canvas* canvas = w.MakeCanvas("C");
    RectTransform* rt = UiWorld::Element("t", canvas->transform(), {200, 200});
    rt->gameObject()->AddComponent<Image>();
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    RectTransform* check = UiWorld::Element("check", rt->transform(), {50, 50});
    toggle->graphic = check->gameObject()->AddComponent<Image>();
    std::string seen;
    toggle->onValueChanged.AddListener(toggle, [&](bool on) { seen += on ? '1' : '0'; });
    w.Tap(CENTRE);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    w.Tap(CENTRE);
    toggle->SetIsOnWithoutNotify(false);
    // The toggle starts on, so the first tap reports 0 and the second 1. The silent setter changes
    // the state without adding a third entry.
    EXPECT_EQ(seen, "01");
}

TEST_F(EventFixture, OnlyTheCurrentEventSystemRoutes) {
    Canvas* canvas = w.MakeCanvas("C");
    Clicks clicks;
    clicks.Watch(UiWorld::MakeButton("b", canvas->transform(), {200, 200}));
    // A second event system waits while the first is current. If both routed input, the tap below
    // would count twice.
    auto* second = GameObject::Create("EventSystem2")->AddComponent<EventSystem>();
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(EventSystem::current(), w.events);
    Destroy(w.events->gameObject());
    // Destruction takes effect at the end of a frame, so one has to run before the second system
    // can take over.
    w.t.Frames(1);
    w.Tap(CENTRE);
    EXPECT_EQ(clicks.count, 2);
    EXPECT_EQ(EventSystem::current(), second);
}
