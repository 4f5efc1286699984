/*
 * Finds UI objects by a slash-separated path and taps them, checking both the result Tap returns
 * and the clicks that follow. Tap only queues pointer input, so a test has to run frames before
 * the press and the release reach a button. The fixture supplies HomeCanvas/Panel/Play and counts
 * its clicks.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/UiPath.h"

using namespace engine;
using uitest::UiWorld;

namespace {

struct TapFixture : ::testing::Test {
    UiWorld w;
    Canvas* home = nullptr;
    Button* play = nullptr;
    int clicks = 0;
    TapFixture() {
        home = w.MakeCanvas("HomeCanvas", 201);
        RectTransform* panel = UiWorld::Element("Panel", home->transform(), {600, 600});
        play = UiWorld::MakeButton("Play", panel->transform(), {300, 120}, {0, -100});
        play->onClick.AddListener(play, [this] { ++clicks; });
    }
};

}  // namespace

TEST_F(TapFixture, TapPressesAndReleasesLikeAFinger) {
    EXPECT_EQ(UiPath::Find("HomeCanvas/Panel/Play"), play->gameObject());
    EXPECT_EQ(UiPath::Find("HomeCanvas/Play"), play->gameObject());  // nested deeper than the path says
    EXPECT_EQ(UiPath::Find("HomeCanvas"), home->gameObject());
    ASSERT_EQ(UiPath::Tap("HomeCanvas/Panel/Play"), UiPath::TapResult::Ok);
    // The first frame delivers the press and the second the release; the click comes with the
    // release.
    w.t.Frames(1);
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(clicks, 0);
    w.t.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(play->isPressed());
    // Idle frames after the tap show that it was not repeated.
    w.t.Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapFixture, TapReportsWhatItCouldNotDo) {
    EXPECT_EQ(UiPath::Tap("HomeCanvas/Panel/Nope"), UiPath::TapResult::NotFound);
    EXPECT_EQ(UiPath::Tap("Elsewhere/Play"), UiPath::TapResult::NotFound);
    EXPECT_EQ(UiPath::Tap("Play"), UiPath::TapResult::NotFound);  // the first name is a root
    EXPECT_EQ(UiPath::Tap(""), UiPath::TapResult::NotFound);
    // The panel is switched off, not the button, so being inactive through a parent counts too.
    play->transform()->parent()->gameObject()->SetActive(false);
    EXPECT_EQ(UiPath::Tap("HomeCanvas/Panel/Play"), UiPath::TapResult::Inactive);
    // None of the refused taps above left pointer input in the queue.
    EXPECT_EQ(w.input.Pending(), 0u);
    play->transform()->parent()->gameObject()->SetActive(true);

    // A popup over the button takes the tap, as it would take a finger.
    Canvas* popup = w.MakeCanvas("PopupWin", 202);
    RectTransform* shade = UiWorld::Element("Shade", popup->transform(), {});
    // The shade fills the popup, whose order 202 puts it above the home canvas at 201, so it lies
    // over the button wherever that is.
    shade->Stretch();
    int shadeClicks = 0;
    shade->gameObject()->AddComponent<Image>();
    shade->gameObject()->AddComponent<Button>()->onClick.AddListener(shade, [&] { ++shadeClicks; });
    // Covered is a report, not a refusal: the input is still sent, and the shade gets the click
    // after two frames.
    EXPECT_EQ(UiPath::Tap("HomeCanvas/Panel/Play"), UiPath::TapResult::Covered);
    w.t.Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shadeClicks, 1);
}

TEST_F(TapFixture, FindPrefersTheLiveCopyAndLooksInTheSurvivingScene) {
    // Two roots now share a name. The active one wins although it was made later; once both are
    // hidden, the button under the first canvas is found.
    home->gameObject()->SetActive(false);
    Canvas* second = w.MakeCanvas("HomeCanvas");
    RectTransform* panel = UiWorld::Element("Panel", second->transform(), {600, 600});
    Button* other = UiWorld::MakeButton("Play", panel->transform(), {100, 100});
    EXPECT_EQ(UiPath::Find("HomeCanvas/Panel/Play"), other->gameObject());
    second->gameObject()->SetActive(false);
    EXPECT_EQ(UiPath::Find("HomeCanvas/Panel/Play"), play->gameObject());  // hidden, but still found

    Canvas* kept = w.MakeCanvas("SdkCanvas");
    Button* consent = UiWorld::MakeButton("Accept", kept->transform(), {100, 100});
    // The canvas is marked to outlive scene loads, and both Find and Tap must still reach it.
    DontDestroyOnLoad(kept->gameObject());
    EXPECT_EQ(UiPath::Find("SdkCanvas/Accept"), consent->gameObject());
    EXPECT_EQ(UiPath::Tap("SdkCanvas/Accept"), UiPath::TapResult::Ok);
    // Lets the press and release of the accepted tap play out before the next call.
    w.t.Frames(2);
    // This object has neither a RectTransform nor a canvas above it, so there is no screen
    // position to tap.
    auto* loose = GameObject::Create("Loose");
    EXPECT_EQ(UiPath::Tap(loose), UiPath::TapResult::NotOnScreen);
}
