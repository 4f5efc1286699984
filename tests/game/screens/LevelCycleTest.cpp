/*
 * Plays whole level cycles through the screens' own buttons and checks the popups, the saved
 * progress and the play state after each step. A test first sets level, tutorialsDone and money,
 * because the fixture's Seed reads them when the store is filled, and then starts the scene.
 * Kills, deaths and finished videos are scripted through KillAll, Post and Ads(), so no real fight
 * or ad decides the outcome. The waits between steps matter: they cover screen fades and the fixed
 * delays before the win, fail and lose popups.
 */
#include <gtest/gtest.h>

#include "ScreenFlowFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupWin.h"

using game::GameData;
using kit::EventID;
using screens_test::Ads;

namespace {

class LevelCycle : public screens_test::ScreenFlow {
  protected:
    // Play starts once the home screen has faded out.
    void PlayFromHome() {
        // Tap already waits before pressing, so this needs the home screen to be up or on its way.
        Tap("HomeCanvas/Play");
        Seconds(0.3);
    }
};

}  // namespace

// A fresh install: tutorial 1, level 1, tutorial 2 … each reached through the screens' buttons.
TEST_F(LevelCycle, FreshInstallAlternatesTutorialsAndLevels) {
    StartGameScene();
    // Tutorial n and level n share the number n: ending the tutorial leaves the level alone, and
    // winning the level is what moves it on.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("round " + std::to_string(n));
        ASSERT_TRUE(Up("TutorialCanvas"));
        EXPECT_TRUE(G().GetGamePlayData().isTutorial);
        EXPECT_EQ(G().GetGamePlayData().level, n);
        EXPECT_FALSE(Up("GameCanvas")) << "no HUD during a tutorial";
        Tap("TutorialCanvas/TapToStart");
        EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
        // Sends as many deaths as the running level has enemies: one in a tutorial, two in a
        // normal level by default.
        KillAll();
        Seconds(0.5);
        ASSERT_TRUE(Up("PopupTutorialComplete"));
        EXPECT_EQ(TextOf("PopupTutorialComplete/Text"), "教程 " + std::to_string(n));
        Tap("PopupTutorialComplete/Continue");
        // No second start is needed here: Continue puts level n straight into play, before the HUD
        // has come up.
        EXPECT_FALSE(G().GetGamePlayData().isTutorial);
        EXPECT_EQ(G().GetGamePlayData().level, n);
        EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
        Seconds(0.3);
        ASSERT_TRUE(Up("GameCanvas"));
        EXPECT_EQ(TextOf("GameCanvas/Level"), "关卡 " + std::to_string(n));

        KillAll();
        // The saved level moves on with the last kill, not when the popup is answered, while
        // PopupWin still names the level just won.
        EXPECT_EQ(GameData::Level(), n + 1);
        Seconds(3.0);  // HUD exit, settle, then the 1 s zoom on the hero
        ASSERT_TRUE(Up("PopupWin"));
        EXPECT_EQ(TextOf("PopupWin/Level"), "关卡 " + std::to_string(n));
        // This popup lies over the win popup, so it has to be answered before NoThanks can be
        // pressed; it does not come up after each win.
        if (Up("PopupNewCharacter")) Tap("PopupNewCharacter/Free");  // the first skins are free
        Tap("PopupWin/NoThanks");
        // A declined video pays 90 per win, so the rounds end at 90, 180 and 270.
        EXPECT_EQ(GameData::Money(), 90 * n);
        Seconds(0.3);
        EXPECT_FALSE(Up("PopupWin"));
    }
    ASSERT_TRUE(Up("PopupRate")) << "the first win of level 3 asks for a rating";
    Tap("PopupRate/Close");
    Seconds(0.3);
    EXPECT_EQ(GameData::CountTutorialFinish(), 3);
    EXPECT_TRUE(Up("HomeCanvas")) << "after tutorial 3 and level 3 the home screen opens";
    EXPECT_EQ(G().GetGamePlayData().level, 4);
}

TEST_F(LevelCycle, WinPaysNinetyOrFourHundredFiftyAfterAFinishedVideo) {
    level = 7;
    tutorialsDone = 3;
    money = 10;
    StartGameScene();
    PlayFromHome();
    KillAll();
    Seconds(3.0);  // HUD exit, settle, then the 1 s zoom on the hero
    ASSERT_TRUE(Up("PopupWin"));

    // The scripted outcome stays in force until a test changes it, so it is set before each of the
    // two taps.
    Ads().nextRewarded = false;  // skipped video: nothing paid, popup stays
    Tap("PopupWin/Reward");
    Seconds(0.3);
    EXPECT_EQ(GameData::Money(), 10);
    EXPECT_TRUE(Up("PopupWin"));
    EXPECT_EQ(CountEvents("earn_virtual_currency"), 0);

    Ads().nextRewarded = true;
    Tap("PopupWin/Reward");
    // The video pays 450 in place of the plain 90: 10 + 450 = 460, where 550 would mean both had
    // been paid.
    EXPECT_EQ(GameData::Money(), 460);
    ASSERT_NE(LastEvent("earn_virtual_currency"), nullptr);
    EXPECT_EQ(testing_support::ParamString(*LastEvent("earn_virtual_currency"), "value"), "450");
    // The skipped video is in the list too, because the scripted controller notes the placement
    // before it reports the outcome.
    EXPECT_EQ(Ads().rewardedShows, (std::vector<std::string>{"popup_win", "popup_win"}));
    Seconds(0.3);
    EXPECT_TRUE(Up("HomeCanvas"));
    EXPECT_EQ(TextOf("HomeCanvas/Level"), "关卡 8");
}

TEST_F(LevelCycle, InterstitialBeforePlayOnlyFromLevelFour) {
    struct Case {
        int level, shows;
    } cases[] = {{3, 0}, {4, 1}, {12, 1}};
    for (auto c : cases) {
        // The framework has already run SetUp once before the body, so each case closes that state
        // first and opens its own. SetUp also clears the ad record; without it the level 12 case
        // would count two interstitials, its own and that of level 4.
        TearDown();
        SetUp();
        level = c.level;
        tutorialsDone = 3;
        StartGameScene();
        PlayFromHome();
        EXPECT_EQ(Ads().interstitialShows, c.shows) << "level " << c.level;
        EXPECT_TRUE(G().GetGamePlayData().IsPlaying()) << "level " << c.level;
        Seconds(0.3);
        EXPECT_TRUE(Up("GameCanvas"));
        EXPECT_FALSE(Up("HomeCanvas"));
        // The saved values go too, so the next case does not start from this one's progress.
        engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(LevelCycle, FirstDeathRevivesForAVideoSecondDeathLosesAndRestartGoesHome) {
    level = 9;
    tutorialsDone = 3;
    StartGameScene();
    PlayFromHome();
    // One of the two enemies falls first, so the hero dies in a level that is under way but not
    // yet won.
    Post(EventID::EnemyDead);
    Post(EventID::PlayerDied, std::string("Sword"));
    Seconds(1.9);
    ASSERT_TRUE(Up("PopupFail"));
    EXPECT_TRUE(Up("PopupFail/Revive"));

    Ads().nextRewarded = false;
    Tap("PopupFail/Revive");
    // The refused video must not use up the revive, or the second tap would have nothing left to
    // give.
    EXPECT_FALSE(G().GetGamePlayData().isRevived);
    EXPECT_TRUE(Up("PopupFail"));

    Ads().nextRewarded = true;
    Tap("PopupFail/Revive");
    EXPECT_TRUE(G().GetGamePlayData().isRevived);
    EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
    // Two taps but one revive: the skipped video posts nothing.
    EXPECT_EQ(Posted(EventID::PlayerRevive), 1);
    Seconds(0.3);
    EXPECT_FALSE(Up("PopupFail"));
    ASSERT_TRUE(Up("GameCanvas")) << "the level resumes with its HUD";

    // The revive is spent, so this death leads to PopupLose and PopupFail does not come back.
    Post(EventID::PlayerDied, std::string("Gun"));
    // The two waits bracket the delay: still hidden 2.1 s after the death, up by 2.3 s.
    Seconds(2.1);
    EXPECT_FALSE(Up("PopupLose"));
    Seconds(0.2);
    ASSERT_TRUE(Up("PopupLose")) << "2 s after the HUD has faded out";
    EXPECT_EQ(Ads().sounds.back(), "you_lose");
    Tap("PopupLose/Restart");
    EXPECT_TRUE(Up("HomeCanvas"));
    EXPECT_EQ(G().GetGamePlayData().level, 9);
    EXPECT_FALSE(G().GetGamePlayData().IsPlaying());
    Seconds(0.3);
    EXPECT_FALSE(Up("PopupLose"));
}

TEST_F(LevelCycle, DecliningTheReviveGoesHomeAndAUsedReviveHidesItsButton) {
    level = 9;
    tutorialsDone = 3;
    StartGameScene();
    PlayFromHome();
    Post(EventID::PlayerDied, std::string("Trap"));
    Seconds(1.9);
    Tap("PopupFail/NoThanks");
    Seconds(0.3);
    EXPECT_TRUE(Up("HomeCanvas"));
    EXPECT_EQ(Posted(EventID::EndGame), 1) << "the level ends as cancelled";
    EXPECT_EQ(G().GetGamePlayData().level, 9);

    // Hand-made play data reaches the popup through SetData, so the spent revive can be checked
    // here without playing through two deaths.
    game::GamePlayData revived;
    revived.isRevived = true;
    revived.totalEnemies = 3;
    game::PopupFail::Setup()->SetData(revived)->Show();
    EXPECT_FALSE(Up("PopupFail/Revive"));
}

TEST_F(LevelCycle, FirstWinOfLevelThreeAsksForARatingThenGoesHome) {
    level = 3;
    tutorialsDone = 3;
    StartGameScene();
    PlayFromHome();
    KillAll();
    Seconds(3.0);  // HUD exit, settle, then the 1 s zoom on the hero
    Tap("PopupWin/NoThanks");
    Seconds(0.3);
    ASSERT_TRUE(Up("PopupRate"));
    EXPECT_FALSE(Up("HomeCanvas")) << "home waits for the rating popup";
    Tap("PopupRate/Close");
    Seconds(0.3);
    EXPECT_TRUE(Up("HomeCanvas"));
    // Closing the popup is enough to set the flag; no rating has to be given.
    EXPECT_TRUE(GameData::Rate());

    // Once rated, a later win of level 3 goes straight home.
    GameData::SetLevel(3);
    // The win has moved the saved level to 4. It is put back to 3 before home opens again, so that
    // the next play is level 3 once more.
    G().OpenHome();
    PlayFromHome();
    KillAll();
    Seconds(3.0);  // HUD exit, settle, then the 1 s zoom on the hero
    Tap("PopupWin/NoThanks");
    Seconds(0.3);
    EXPECT_FALSE(Up("PopupRate"));
    EXPECT_TRUE(Up("HomeCanvas"));
}

TEST_F(LevelCycle, SkippingATutorialOnceCountsItAndStartsTheLevelWithTheHud) {
    StartGameScene();
    Tap("TutorialCanvas/TapToStart");
    Seconds(0.6);
    EXPECT_TRUE(Up("TutorialCanvas/Skip"));
    EXPECT_FALSE(Up("TutorialCanvas/Bg")) << "the dimmer fades away once play starts";
    auto* tut = game::TutorialCanvas::Setup();
    // The calls are made directly because Tap waits 0.3 s before pressing. Back to back, with no
    // frame in between, they act like a double press; the second must not count another tutorial
    // or post a second EndGame.
    tut->Skip();
    tut->Skip();
    Seconds(0.3);
    EXPECT_FALSE(Up("TutorialCanvas"));
    EXPECT_EQ(GameData::CountTutorialFinish(), 1);
    EXPECT_EQ(Posted(EventID::EndGame), 1);
    EXPECT_FALSE(G().GetGamePlayData().isTutorial);
    EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
    EXPECT_TRUE(Up("GameCanvas"));
}
