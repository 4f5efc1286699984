#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/common/GameConstants.h"
#include "game/controllers/GameController.h"
#include "game/ui/BaseBox.h"
#include "game/ui/HomeCanvas.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/config/HarbitonSDK.h"
#include "support/TempDir.h"

namespace {

// What a launch on a fresh store shows once the home screen is up.
struct HomeSeen {
    bool home = false;
    int homeOrder = 0;
    int maxIndex = 0;
};

HomeSeen LaunchToHome(const std::function<void()>& afterwards = {}) {
    testing_support::TempDir dir;
    game::GameSession::Options options{dir.path(), 1, true};
    options.storedValues = {{"CountTutorialFinish", "3"}};  // past the tutorials: home comes up
    game::GameSession session(options);
    for (int i = 0; i < 4 * 60; ++i) session.Frame(1.0 / 60.0);
    HomeSeen seen;
    if (game::HomeCanvas* home = game::HomeCanvas::Instance()) {
        seen.home = home->IsActive();
        seen.homeOrder = home->sortingOrder;
    }
    seen.maxIndex = game::BaseBox::MaxIndex;
    if (afterwards) afterwards();
    return seen;
}

}  // namespace

// The solver and the contact sheet play level after level in one process: the second session must
// show the same screens in the same order as the first.
TEST(GameSessions, ASecondSessionInOneProcessStartsLikeTheFirst) {
    const HomeSeen first = LaunchToHome();
    ASSERT_TRUE(first.home);
    const HomeSeen second = LaunchToHome();
    EXPECT_TRUE(second.home);
    EXPECT_EQ(second.homeOrder, first.homeOrder) << "screens stack from the base again";
    EXPECT_EQ(second.maxIndex, first.maxIndex);
}

// State a session (or a test) leaves behind, and how a fresh one must read it.
TEST(GameSessions, ResetReturnsEveryProcessWideServiceToItsStart) {
    struct Case {
        const char* what;
        std::function<void()> dirty;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"screen order", [] { game::BaseBox::MaxIndex = 900; },
         [] { return game::BaseBox::MaxIndex == game::BaseBox::BASE_INDEX_LAYER; }},
        {"overlay hold on the pointer", [] { engine::Input::SetHeldByOverlay(true); },
         [] { return !engine::Input::heldByOverlay(); }},
        {"last interstitial", [] { sdk::BaseShowInterstitialController::s_lastShown = 1'800'000'000; },
         [] { return sdk::BaseShowInterstitialController::s_lastShown == 0; }},
        {"runtime ids loaded", [] { sdk::HarbitonSDK::SetRuntimeApiLoaded(true); },
         [] { return !sdk::HarbitonSDK::IsRuntimeApiLoaded(); }},
        {"screen marker", [] { game::GameScreen::Name = game::ScreenName::GamePlay; },
         [] { return game::GameScreen::Name == game::ScreenName::Loading; }},
        {"layers", [] { engine::LayerMask::Register("Stray"); },
         [] { return engine::LayerMask::NameToLayer("Stray") == -1; }},
        {"collision matrix", [] { engine::Physics::IgnoreLayerCollision(0, 0, true); },
         [] { return !engine::Physics::GetIgnoreLayerCollision(0, 0); }},
        {"query switches", [] { engine::Physics::queriesHitTriggers = false; },
         [] { return engine::Physics::queriesHitTriggers; }},
    };
    for (const Case& c : cases) c.dirty();
    game::GameSession::ResetProcessState();
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.what;
}

// A session serving one room (the editor's play in place) names it on the HUD by the title it was
// given; without one the HUD keeps the stored level's number.
TEST(GameSessions, TheHudNamesAServedRoomByItsTitle) {
    for (const char* title : {"Gunner room", ""}) {
        SCOPED_TRACE(title);
        testing_support::TempDir dir;
        game::GameSession::Options options{dir.path(), 1, true};
        options.levelFile = std::string(WEBLINE_SOURCE_DIR) + "/tests/scenes/enemy_gun/level.json";
        options.levelTitle = title;
        options.storedValues = {{"CountTutorialFinish", "3"}, {"关卡", "7"}, {"Language", "en"}};
        game::GameSession session(options);
        for (int i = 0; i < 200 && !game::GameController::IsPlaying(); ++i) {
            if (i % 30 == 29) engine::UiPath::Tap("HomeCanvas/Play");
            for (int f = 0; f < 4; ++f) session.Frame(1.0 / 60.0);
        }
        ASSERT_TRUE(game::GameController::IsPlaying());
        for (int f = 0; f < 30; ++f) session.Frame(1.0 / 60.0);
        engine::GameObject* label = engine::UiPath::Find("GameCanvas/Level");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, *title ? std::string(title) : "Level 7");
    }
}
