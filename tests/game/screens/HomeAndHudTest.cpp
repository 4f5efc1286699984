/*
 * Plays the home screen, the in-game display and the tutorial overlay through simulated taps,
 * posted events and elapsed time. Tests set the stored level and finished tutorials, start the
 * game scene, then look up interface objects by path and compare what they show with the game's
 * state. Short waits after a start or tap let the screens settle before they are checked.
 */
#include <gtest/gtest.h>

#include "ScreenFlowFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/controllers/GameController.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/ToolLevel.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/widgets/HorizontalUI.h"
#include "game/ui/widgets/TutorialClip.h"

using game::GameData;
using game::HomeCanvas;
using kit::EventID;
using screens_test::Ads;

namespace {

class Screens : public screens_test::ScreenFlow {
  protected:
    // The test framework has already run SetUp when a test body starts, so this tears that down
    // and begins again, which also lets a loop call it once per case. The level and tutorial count
    // are set after SetUp and before the scene starts, because the scene reads them as it starts.
    void Home(int storedLevel) {
        TearDown();
        SetUp();
        level = storedLevel;
        tutorialsDone = 3;
        StartGameScene();
        Seconds(0.3);
    }
};

// Marker colours in the progress row: green for levels already passed, yellow for the current one,
// white for those ahead.
const engine::Color GREEN{0, 1, 0, 1}, WHITE{1, 1, 1, 1}, YELLOW{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

}  // namespace

TEST_F(Screens, HomeProgressRowFollowsTheGroupOfFiveLevels) {
    // The preview index picks both the sprite and its colour. Level 23 is the third of levels 21
    // to 25, so two markers are green and the third is yellow; counting groups from zero it is in
    // group 4, and (4 + 1) mod 5 gives preview 0. Level 6 opens group 1 and gives preview 2.
    struct Case {
        int level;
        int preview;
        std::vector<engine::Color> markers;
    } cases[] = {
        {1, 1, {YELLOW, WHITE, WHITE, WHITE, WHITE}},
        {5, 1, {GREEN, GREEN, GREEN, GREEN, YELLOW}},
        {6, 2, {YELLOW, WHITE, WHITE, WHITE, WHITE}},
        {23, 0, {GREEN, GREEN, YELLOW, WHITE, WHITE}},  // group 4 wraps to entry 0 of five
        {61, 0, {YELLOW, WHITE, WHITE, WHITE, WHITE}},  // drawn as level 21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Home(c.level);
        HomeCanvas* home = HomeCanvas::Instance();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(TextOf("HomeCanvas/Level"), "关卡 " + std::to_string(c.level));
        EXPECT_EQ(home->previewLevel->sprite, home->listSpritePreviewLevel[static_cast<size_t>(c.preview)]);
        EXPECT_EQ(home->previewLevel->color, home->listColorPreviewLevel[static_cast<size_t>(c.preview)])
            << "the fade keeps the group's colour";
        ASSERT_EQ(home->levelElements.size(), c.markers.size());
        for (size_t i = 0; i < c.markers.size(); ++i)
            EXPECT_EQ(home->levelElements[i]->color, c.markers[i]) << i;
        EXPECT_FALSE(Up("HomeCanvas/ToolLevel")) << "the developer panel is hidden";
        // Clears saved values so that one case cannot influence the next.
        engine::PlayerPrefs::DeleteAll();
    }
    // Level 61 is folded to 21 for the row, and 21 is itself the first level of its group.
    EXPECT_EQ(HomeCanvas::GroupStart(HomeCanvas::RowLevel(61)), 21);
}

TEST_F(Screens, HudShowsLevelMarkersAndTheBoosterFromLevelFive) {
    struct Case {
        int level;
        bool booster;
    } cases[] = {{4, false}, {5, true}};
    for (auto c : cases) {
        Home(c.level);
        Tap("HomeCanvas/Play");
        Seconds(0.3);
        EXPECT_EQ(Up("GameCanvas/Booster"), c.booster) << c.level;
        EXPECT_EQ(TextOf("GameCanvas/Level"), "关卡 " + std::to_string(c.level));
        engine::PlayerPrefs::DeleteAll();
    }
    // The scene of the last case, level 5, is still running, so the enemy row and the visible
    // booster button are used from here.
    game::HorizontalUI* row = game::GameCanvas::Setup()->uiEnemy.Get();
    ASSERT_EQ(row->maxElement, 2);
    Post(EventID::EnemyDead);
    EXPECT_EQ(row->listElement[0]->sprite, row->darkSprite);
    EXPECT_EQ(row->listElement[1]->sprite, row->lightSprite);
    EXPECT_NE(row->listElement[0]->color, row->listElement[1]->color)
        << "dark and light differ on screen too";

    // Stored only now because the loop above deletes the saved preferences at the end of each
    // case.
    game::GameData::SetTotalBoosterSpeed(1);
    Tap("GameCanvas/Booster");
    EXPECT_TRUE(G().IsBoosterRunning()) << "a stored charge is spent on the booster";
    EXPECT_EQ(game::GameData::TotalBoosterSpeed(), 0);
}

TEST_F(Screens, KillStreakPlaysItsSoundNinthAndLaterAreGodlike) {
    enemies = 12;
    Home(8);
    Tap("HomeCanvas/Play");
    Seconds(0.3);
    // Drops whatever played while the level was opening, so the list holds only the streak.
    Ads().sounds.clear();
    // The deaths are posted with no time passing between them, so the streak is not interrupted.
    for (int i = 0; i < 11; ++i) Post(EventID::EnemyDead);
    const std::vector<std::string> expected = {"first_blood", "double_kill", "triple_kill",  "ultra_kill",
                                               "unstoppable", "rampage",     "monster_kill", "wicked_sick",
                                               "godlike",     "godlike",     "godlike"};
    EXPECT_EQ(Ads().sounds, expected);
    EXPECT_EQ(game::GameCanvas::Setup()->lastKillStreak, 11);
    EXPECT_STREQ(game::GameCanvas::KillStreakSound(0), "godlike") << "outside 1..9 plays godlike";
}

TEST_F(Screens, HudHomeButtonAsksThenCancelsTheLevel) {
    Home(6);
    Tap("HomeCanvas/Play");
    Seconds(0.3);
    Tap("GameCanvas/Home");
    Seconds(0.3);
    // The first tap only opens the pause popup; the level ends when Leave is tapped there.
    EXPECT_EQ(Posted(EventID::EndGame), 0) << "one tap on home never loses the level";
    ASSERT_TRUE(Up("PopupPause/Leave"));
    Tap("PopupPause/Leave");
    Seconds(0.6);
    EXPECT_EQ(Posted(EventID::EndGame), 1);
    EXPECT_TRUE(Up("HomeCanvas"));
    EXPECT_FALSE(Up("GameCanvas"));
    EXPECT_EQ(CountEvents("level_end"), 1);
}

TEST_F(Screens, DeveloperPanelStepsTheStoredLevelAndReloads) {
    Home(7);
    game::ToolLevel* tool = HomeCanvas::Instance()->tool.Get();
    // The panel starts hidden, so it has to be switched on before its buttons can be tapped.
    tool->gameObject()->SetActive(true);
    EXPECT_EQ(TextOf("HomeCanvas/ToolLevel/Value"), "7");
    Tap("HomeCanvas/ToolLevel/Up");
    EXPECT_EQ(GameData::Level(), 8);
    // The stored level and the running game's copy are checked separately, since a step must
    // change both. The taps go 7, 8, 7, 6.
    EXPECT_EQ(G().GetGamePlayData().level, 8);
    EXPECT_EQ(TextOf("HomeCanvas/ToolLevel/Value"), "8");
    Tap("HomeCanvas/ToolLevel/Down");
    Tap("HomeCanvas/ToolLevel/Down");
    EXPECT_EQ(GameData::Level(), 6);
    EXPECT_EQ(G().GetGamePlayData().level, 6);
}

TEST_F(Screens, TutorialOverlayShowsTheCaptionOfTheNextTutorial) {
    TearDown();
    SetUp();
    level = 2;
    // With one tutorial done the next has index 1, which selects the clip and the caption alike.
    tutorialsDone = 1;
    StartGameScene();
    auto* tut = game::TutorialCanvas::Setup();
    EXPECT_EQ(tut->videoClip, tut->videoTutorial[1]);
    ASSERT_TRUE(tut->videoPlayer.Get());
    EXPECT_EQ(tut->videoPlayer->clip, tut->videoTutorial[1]) << "the frame plays the next tutorial's clip";
    EXPECT_EQ(TextOf("TutorialCanvas/Description"), game::Strings::Get(tut->tutorialText[1]));
    EXPECT_TRUE(Up("TutorialCanvas/TapToStart"));
    EXPECT_FALSE(Up("TutorialCanvas/Skip"));
    Tap("TutorialCanvas/TapToStart");
    EXPECT_FALSE(Up("TutorialCanvas/TapToStart"));
    Seconds(0.6);
    // The comparison is exact, so within the 0.6 seconds the content must land on the end point,
    // not just come near it.
    EXPECT_EQ(tut->tutorialContent->anchoredPosition, tut->pointEnd->anchoredPosition);
    EXPECT_TRUE(Up("TutorialCanvas")) << "the overlay stays up through the level";
}
