/*
 * Plays one long session and saves a PNG at each stop: home, HUD, fail, win, shop, lose and
 * tutorial. The stops build on one another, so moving or removing a step changes what later
 * pictures show. No pixels are compared; a shot passes when one file was saved and it is larger
 * than 4000 bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ScreenFlowFixture.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"
#include "support/TempDir.h"

using kit::EventID;

namespace {

// Every screen drawn at 540×960 on the offscreen surface. WEBLINE_SCREENSHOT_DIR keeps the pictures.
class Screenshots : public screens_test::ScreenFlow {
  protected:
    void SetUp() override {
        ScreenFlow::SetUp();
        // Comes after the base SetUp, which prepares input for 1080×1920. Screen and camera get
        // the same size so that presses and drawing agree.
        engine::Screen::SetSize(540, 960);
        engine::Camera::SetScreenSize(540, 960);
        const char* keep = std::getenv("WEBLINE_SCREENSHOT_DIR");
        // A variable that is set but empty counts as unset and falls back to the temporary folder.
        out = keep && *keep ? std::string(keep) : tmp.path();
        std::filesystem::create_directories(out);
    }
    void Shot(const std::string& name) {
        // A new backend and render system per picture, which is why the saved count below is 1 and
        // not a running total.
        engine::OffscreenRenderBackend backend(540, 960);
        ASSERT_TRUE(backend.IsOk());
        engine::RenderSystem render(backend);
        const std::string path = out + "/" + name + ".png";
        // The request has to come before the frame that fulfils it.
        render.RequestScreenshot(path);
        render.RenderFrame();
        EXPECT_EQ(render.screenshotsSaved, 1) << name;
        EXPECT_GT(std::filesystem::file_size(path), 4000u) << name << " looks empty";
    }
    testing_support::TempDir tmp;
    std::string out;
};

}  // namespace

TEST_F(Screenshots, EveryScreenDrawsAtPhoneSize) {
    level = 5;
    tutorialsDone = 3;
    money = 1234;
    StartGameScene();
    Seconds(0.3);
    Shot("home");

    Tap("HomeCanvas/Play");
    Seconds(0.3);
    // One of two enemies, so the HUD is drawn in mid-level.
    Post(EventID::EnemyDead);
    Seconds(0.3);
    Shot("hud");

    Post(EventID::PlayerDied, std::string("Sword"));
    Seconds(2.0);
    Shot("popup_fail");
    // Works without setting an outcome, as scripted videos count as watched by default.
    Tap("PopupFail/Revive");
    Seconds(0.3);
    Post(EventID::EnemyDead);  // the last one: level 5 is won and its skin range ends
    Seconds(3.0);
    Shot("popup_win_new_skin");
    Tap("PopupNewCharacter/Free");
    Seconds(0.3);
    Shot("popup_win");
    Tap("PopupWin/NoThanks");
    Seconds(0.3);

    Tap("HomeCanvas/Skin");
    Seconds(2.2);
    Shot("skin_shop");
    Tap("SkinCanvas/Back");
    Seconds(0.3);

    game::PopupLose::Setup()->Show();
    Seconds(0.3);
    Shot("popup_lose");
    game::PopupLose::Setup()->Close();
    Seconds(0.3);

    // The fixture registers three tutorials and the session starts with three done, so the count
    // is lowered before one is loaded.
    game::GameData::SetCountTutorialFinish(1);
    game::GameController::Instance()->LoadLevelTutorial();
    Seconds(0.3);
    Shot("tutorial");
    game::PopupTutorialComplete::Setup()->Show();
    Seconds(0.3);
    Shot("popup_tutorial_complete");
}
