/*
 * Exercises the shared screen base with four small screens built in code: one full screen and
 * three popups. The fixture registers a builder for each under its resource name, Setup creates or
 * returns the single instance, and Show, Close or SendShowRequest then move it through its life.
 * The first tests cover drawing order, close callbacks, fades, input blocking and teardown.
 * PopupQueue adds a canvas controller, which shows requested popups one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/BaseCanvasController.h"
#include "game/ui/Screen.h"
#include "kit/events/EventDispatcher.h"
#include "kit/ui/ButtonMaster.h"
#include "kit/ui/UIAnimation.h"

namespace {

using game::UiKit;

// Each test screen is its own type, so each gets its own Setup instance and resource name.
struct FwScreen : game::Screen<FwScreen> {
    static constexpr const char* RESOURCE = "Test/FwScreen";
};
struct FwPopupA : game::Screen<FwPopupA> {
    static constexpr const char* RESOURCE = "Test/FwPopupA";
};
struct FwPopupB : game::Screen<FwPopupB> {
    static constexpr const char* RESOURCE = "Test/FwPopupB";
};
struct FwPopupC : game::Screen<FwPopupC> {
    static constexpr const char* RESOURCE = "Test/FwPopupC";
};

// Registers a builder, so nothing is created until the resource is asked for. The flag is captured
// by value because the builder outlives this call. FinishScreen comes last, once the dim, the
// panel and its children exist.
template <typename T>
void RegisterTestScreen(bool isPopup) {
    engine::Resources::Register(T::RESOURCE, [isPopup](engine::Transform* parent) {
        T* box = UiKit::NewScreen<T>(parent, T::RESOURCE, isPopup);
        UiKit::Dim(box->transform());
        auto* panel = UiKit::Panel(box->transform(), "Panel", {0, 0}, {800, 600});
        UiKit::Label(panel->transform(), "Title", "Title", UiKit::TextSize::Title, {0, 200}, {700, 100});
        UiKit::Button(panel->transform(), "Ok", "OK", UiKit::ButtonStyle::Primary, {0, -180});
        UiKit::FinishScreen(box);
        return box->gameObject();
    });
}

class ScreenFramework : public uitest_game::UiGameFixture {
  protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        RegisterTestScreen<FwScreen>(false);
        RegisterTestScreen<FwPopupA>(true);
        RegisterTestScreen<FwPopupB>(true);
        RegisterTestScreen<FwPopupC>(true);
        listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
        // Counts the PopupClose events, which tell popups and full screens apart when they close.
        kit::EventDispatcherExtension::RegisterListener(this->listener, kit::EventID::PopupClose,
                                                        &Listener::OnPopupClose);
    }
    struct Listener : engine::Component {
        int popupCloses = 0;
        void OnPopupClose(const kit::EventParam&) { ++popupCloses; }
    };
    Listener* listener = nullptr;

    static int Order(game::BaseBox* b) { return b->canvas()->sortingOrder(); }
    // The path must exist, since the result of Find is used unchecked.
    static engine::GameObject* Child(game::BaseBox* b, const char* path) {
        return b->transform()->Find(path)->gameObject();
    }
};

// Trace: the screen takes 201 and the popup 202, a repeated Show of the visible screen keeps 201,
// and showing it after a closing takes 203.
TEST_F(ScreenFramework, DrawingOrderStartsAt201AndEveryEnableTakesTheNext) {
    FwScreen* s = FwScreen::Setup();
    FwPopupA* a = FwPopupA::Setup();
    EXPECT_EQ(FwScreen::Setup(), s) << "Setup returns the one instance";
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(game::BaseBox::MaxIndex, 200) << "creating templates hands out no order";

    s->Show();
    EXPECT_EQ(Order(s), 201);
    a->Show();
    EXPECT_EQ(Order(a), 202);
    EXPECT_EQ(s->canvas()->renderMode, engine::RenderMode::ScreenSpaceCamera);

    s->Show();  // already visible: reported again, no new order
    EXPECT_EQ(Order(s), 201);
    // Three Show calls so far, each reported, although only two of them handed out a number.
    EXPECT_EQ(CountEvents("popup_appear"), 3);

    s->Close();
    Seconds(0.5);
    EXPECT_FALSE(s->IsActive());
    s->Show();
    EXPECT_EQ(Order(s), 203) << "numbers are never handed back";
    // The list runs from bottom to top, so the last entry is drawn above the others.
    auto& canvases = engine::Canvas::ActiveCanvases();
    EXPECT_EQ(canvases.back(), s->canvas()) << "the screen enabled last is drawn on top";
}

TEST_F(ScreenFramework, CloseCallbacksRunOnceAndOnlyPopupsPostPopupClose) {
    FwScreen* s = FwScreen::Setup();
    FwPopupA* a = FwPopupA::Setup();
    int sRuns = 0, aRuns = 0;
    s->Show();
    a->Show();
    Seconds(0.3);

    // Both ways of adding a callback feed the same closing: neither replaces the other, and both
    // run once the exit fade has ended.
    s->Close([&] { ++sRuns; });
    s->OnCloseWithAction([&] { ++sRuns; });
    Seconds(0.1);
    EXPECT_TRUE(s->IsActive()) << "the exit fade is still running";
    EXPECT_EQ(sRuns, 0);
    Seconds(0.3);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(sRuns, 2);
    EXPECT_EQ(listener->popupCloses, 0) << "a full screen posts nothing";

    a->OnCloseWithAction([&] { ++aRuns; });
    // Skips the fade, and the callback and the event still come at once, so they hang on the
    // deactivation and not on Close.
    a->gameObject()->SetActive(false);  // whoever deactivates it
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(listener->popupCloses, 1);
    a->Show();
    a->gameObject()->SetActive(false);
    EXPECT_EQ(aRuns, 1) << "callbacks belong to one deactivation";
    EXPECT_EQ(listener->popupCloses, 2);

    // Closing a screen that is not up completes at once; nothing is left over for a later closing
    // (the game controller's "when the HUD has closed, …" steps rely on it).
    s->Close([&] { ++sRuns; });
    // The screen is already inactive, so the callback runs within the call and the count goes from
    // 2 to 3. The next real closing must not run it again.
    EXPECT_EQ(sRuns, 3);
    s->Show();
    s->Close();
    Seconds(0.5);
    EXPECT_EQ(sRuns, 3);
}

TEST_F(ScreenFramework, FadeBlendsToRestingColoursAndOutToTransparent) {
    FwPopupA* a = FwPopupA::Setup();
    auto* title = Child(a, "Panel/Title")->GetComponent<engine::Text>();
    auto* dim = Child(a, "Dim")->GetComponent<engine::Image>();
    // Read before the first Show, because the fade changes the colour.
    const engine::Color restDim = dim->color;
    a->Show();
    Seconds(0.4);
    EXPECT_EQ(dim->color, restDim);
    a->Close();
    Frames(6);  // half way
    // Wide bounds: the check is that the fade is under way, not its exact curve.
    EXPECT_GT(title->color.a, 0.2f);
    EXPECT_LT(title->color.a, 0.8f);
    EXPECT_FLOAT_EQ(dim->color.r, restDim.r) << "the exit keeps red, green and blue";
    Seconds(0.3);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(title->color.a, 0);

    a->Show();  // a second showing fades in from transparent
    // A fade that began from the resting colour would already be at alpha 1 here, so the upper
    // bound catches it.
    Frames(3);
    EXPECT_GT(title->color.a, 0.0f);
    EXPECT_LT(title->color.a, 0.6f);
    Seconds(0.3);
    EXPECT_EQ(title->color.a, 1);
    EXPECT_EQ(dim->color, restDim);
}

// Input is switched off for the whole event system, not per screen, so each way out of an
// animation has to switch it on again: the end of the entrance, the end of the exit, and a
// deactivation in between.
TEST_F(ScreenFramework, NoButtonReactsWhileAnyScreenAnimates) {
    FwScreen* s = FwScreen::Setup();
    auto* ok = Child(s, "Panel/Ok")->GetComponent<kit::ButtonMaster>();
    int clicks = 0;
    ok->onClick.AddListener(ok, [&] { ++clicks; });
    s->Show();
    EXPECT_FALSE(events->enabled()) << "the entrance switches input off";
    // The same tap is repeated after the entrance, which shows that it missed only because input
    // was off.
    TapAt(ok->gameObject());
    EXPECT_EQ(clicks, 0);
    Seconds(0.3);
    EXPECT_TRUE(events->enabled());
    TapAt(ok->gameObject());
    EXPECT_EQ(clicks, 1);

    s->Close();
    TapAt(ok->gameObject());
    EXPECT_EQ(clicks, 1) << "nor during the exit";
    Seconds(0.3);
    EXPECT_TRUE(events->enabled());

    // Deactivated half way by someone else: input must come back.
    s->Show();
    // Two frames leave the entrance unfinished, so its normal end cannot be what restores the
    // input.
    Frames(2);
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(events->enabled());
}

TEST_F(ScreenFramework, ACloseCallbackDuringTeardownBringsNothingBack) {
    FwScreen* s = FwScreen::Setup();
    s->Show();
    // Run during teardown, this callback would ask for a new popup in a scene that is going away.
    s->OnCloseWithAction([] { FwPopupA::Setup()->Show(); });
    rt.reset();
    session.reset();  // the scene goes away with the screen still up
    // The list of canvases is static and outlives the scene, so a popup left behind would still be
    // in it.
    EXPECT_TRUE(engine::Canvas::ActiveCanvases().empty());
}

class PopupQueue : public ScreenFramework {
  protected:
    void SetUp() override {
        ScreenFramework::SetUp();
        // The queue lives in this controller. It gets one frame before the tests use it through
        // Instance.
        engine::GameObject::Create("Canvas")->AddComponent<game::BaseCanvasController>();
        Frames(1);
    }
    static game::BaseCanvasController* Queue() { return game::BaseCanvasController::Instance(); }
};

// The first request finds no popup up and shows at once, so only the second is counted as queued.
TEST_F(PopupQueue, QueuedPopupsShowOneAfterAnother) {
    FwPopupA::Setup()->SendShowRequest();
    FwPopupB::Setup()->SendShowRequest();
    EXPECT_TRUE(FwPopupA::Setup()->IsActive());
    EXPECT_FALSE(FwPopupB::Setup()->IsActive()) << "the second only queues";
    EXPECT_EQ(Queue()->QueuedCount(), 1u);

    FwPopupA::Setup()->Close();
    // Part way through the fade the first popup is still active, and its deactivation is what lets
    // the next one in.
    Frames(6);
    EXPECT_FALSE(FwPopupB::Setup()->IsActive()) << "waits for the fade-out";
    Seconds(0.3);
    EXPECT_FALSE(FwPopupA::Setup()->IsActive());
    EXPECT_TRUE(FwPopupB::Setup()->IsActive());
    EXPECT_EQ(Queue()->LatestPopupShow(), FwPopupB::Setup());
}

// With A showing, B waits first and C then goes in front of it, so the order is A, C, B.
TEST_F(PopupQueue, PriorityGoesToTheFrontAndIsClearedOnEnable) {
    FwPopupA::Setup()->SendShowRequest();
    FwPopupB::Setup()->SendShowRequest();
    FwPopupC* c = FwPopupC::Setup();
    // Returns the popup itself, so the call can be chained.
    c->SetPriority()->isPopup = true;
    EXPECT_TRUE(c->priority);
    c->SendShowRequest();
    FwPopupA::Setup()->gameObject()->SetActive(false);
    EXPECT_TRUE(c->IsActive()) << "the priority popup jumped the queue";
    // Otherwise the next ordinary request from the same popup would jump the queue as well.
    EXPECT_FALSE(c->priority) << "cleared by the enable step";
    c->gameObject()->SetActive(false);
    EXPECT_TRUE(FwPopupB::Setup()->IsActive());
}

TEST_F(PopupQueue, DestroyedEntryIsDroppedAndFullScreensBypassTheQueue) {
    FwPopupA::Setup()->SendShowRequest();
    FwPopupB* b = FwPopupB::Setup();
    b->SendShowRequest();
    engine::Destroy(b->gameObject());
    // Gives the destruction a frame to take effect before A closes and the queue moves on.
    Frames(1);
    FwPopupA::Setup()->gameObject()->SetActive(false);
    EXPECT_EQ(Queue()->QueuedCount(), 0u);
    EXPECT_NE(FwPopupB::Setup(), nullptr) << "Setup recreates a destroyed screen";
    EXPECT_FALSE(FwPopupB::Setup()->IsActive());

    // A popup is showing again, so a queued request would have to wait; the full screen does not.
    FwPopupA::Setup()->SendShowRequest();
    FwScreen::Setup()->SendShowRequest();
    EXPECT_TRUE(FwScreen::Setup()->IsActive()) << "not a popup: shown at once";
}

}  // namespace
