/*
 * Drives the game controller through whole level runs: start, play, win, loss, revive, cancel,
 * tutorial and speed booster. A test sets the starting level and tutorial count, builds the scene,
 * then posts enemy and player deaths as events instead of simulating combat. The results are read
 * from the play record, the saved game data, the analytics log, the open popups and a global list
 * of posted events. The starting values must be set before StartGameScene, since the scene starts
 * from them. Popup delays are checked by stepping time to just before and just after the expected
 * moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"
#include "support/PlayRecordAccess.h"

using game::GameController;
using game::GameData;
using kit::EventID;

namespace {

// Global because the observer is a plain function with no fixture to write to. SetUp empties it,
// so counts start from zero in each test.
std::vector<std::pair<EventID, kit::EventParam>> g_posts;
void RecordPost(EventID id, const kit::EventParam& p) {
    g_posts.emplace_back(id, p);
}

// Normal levels in these tests hold two enemies.
struct EnemyStandIn : engine::Component {};

class Flow : public testing_support::GameFixture {
  protected:
    // The observer goes in after the base setup and the clear, so a test counts only the posts
    // made from here on.
    void SetUp() override {
        GameFixture::SetUp();
        g_posts.clear();
        kit::EventDispatcher::SetPostObserver(&RecordPost);
        // Sixty stub levels are enough for higher level numbers too, because those map back to
        // templates 10 to 59. Each stub holds two enemies, so the second EnemyDead post finishes a
        // level.
        for (int i = 1; i <= 60; ++i) {
            std::string name = "Levels/Level" + std::to_string(i);
            // The name is captured by value because the factory runs later, when the loop's string
            // is gone.
            engine::Resources::Register(name, [name](engine::Transform* parent) {
                auto* root = engine::GameObject::Create(name, parent);
                auto* data = root->AddComponent<game::LevelData>();
                for (int k = 0; k < 2; ++k)
                    data->enemies.push_back(
                        engine::GameObject::Create("enemy", root->transform())->AddComponent<EnemyStandIn>());
                return root;
            });
        }
    }
    // The observer is removed first, so posts made while the base fixture tears down are not
    // recorded.
    void TearDown() override {
        kit::EventDispatcher::SetPostObserver(nullptr);
        GameFixture::TearDown();
    }
    // Reads the two fields when it is called, so a test can change them in its body as long as it
    // does so before StartGameScene.
    void Seed() override {
        GameData::SetLevel(level);
        GameData::SetCountTutorialFinish(tutorialsDone);
    }
    GameController& G() { return *GameController::Instance(); }
    void Post(EventID id, kit::EventParam p = {}) { kit::EventDispatcherExtension::PostEvent(this, id, p); }
    // Counts posts where both id and payload match, so UseBoosterSpeed with true and with false
    // are counted apart, and an empty parameter matches only posts without a payload.
    int Posted(EventID id, const kit::EventParam& p) {
        int n = 0;
        for (auto& e : g_posts) n += e.first == id && e.second == p;
        return n;
    }
    // Leaves a level running with the HUD open, the state from which the win and fail popup delays
    // are measured.
    void StartPlaying() {
        StartGameScene();
        G().PlayGame();
        game::GameCanvas::Setup()->Show();
    }

    // With three tutorials finished, level 5 starts as a normal level on the home screen. Tutorial
    // tests override both fields.
    int level = 5;
    int tutorialsDone = 3;
};

}  // namespace

TEST(TemplateMapping, LevelsPastSixtyRepeatTemplatesTenToFiftyNine) {
    // Up to 60 a level is its own template. The higher rows fit level % 50 + 10: 61 gives 11 + 10
    // = 21, 99 gives 49 + 10 = 59, and 100 gives 0 + 10 = 10.
    struct Case {
        int level, templ;
    } cases[] = {{1, 1}, {60, 60}, {61, 21}, {99, 59}, {100, 10}, {109, 19}, {150, 10}, {199, 59}};
    for (auto c : cases) EXPECT_EQ(GameController::TemplateForLevel(c.level), c.templ) << "level " << c.level;
}

TEST_F(Flow, StartDecisionTable) {
    // In these rows a tutorial starts exactly when the level is one more than the finished count:
    // 3 with 2 finished does, while 4 with 2 or 2 with 0 does not.
    struct Case {
        int level, finished;
        bool tutorial;
        int shownLevel;
    } cases[] = {{1, 0, true, 1},  {3, 2, true, 3}, {4, 2, false, 4},
                 {2, 0, false, 2}, {2, 1, true, 2}, {9, 3, false, 9}};
    for (auto c : cases) {
        // The framework has already run SetUp once, so each row closes that fixture and opens a
        // fresh one before setting its own values.
        TearDown();
        SetUp();
        level = c.level;
        tutorialsDone = c.finished;
        StartGameScene();
        EXPECT_EQ(G().GetGamePlayData().isTutorial, c.tutorial) << c.level << "/" << c.finished;
        EXPECT_EQ(G().GetGamePlayData().level, c.shownLevel) << c.level << "/" << c.finished;
        EXPECT_EQ(game::TutorialCanvas::Setup()->IsActive(), c.tutorial);
        EXPECT_EQ(game::HomeCanvas::Setup()->IsActive(), !c.tutorial);
        // Clears the saved values so that nothing stored by one row reaches the next.
        engine::PlayerPrefs::DeleteAll();
    }
}

// The stored level past sixty is what the player sees; the loader builds the mapped template.
// One case a process: each builds a real level from its file.
struct PastSixty {
    int level, templ;
};
class FlowPastSixty : public Flow, public ::testing::WithParamInterface<PastSixty> {};

TEST_P(FlowPastSixty, LoadsTheMappedTemplate) {
    const PastSixty c = GetParam();
    TearDown();
    SetUp();
    level = c.level;
    StartGameScene();
    ASSERT_NE(game::GameController::CurrentLevel(), nullptr) << c.level;
    EXPECT_EQ(G().GetGamePlayData().level, c.level);
    EXPECT_EQ(game::GameController::CurrentLevel()->gameObject()->name,
              "Levels/Level" + std::to_string(c.templ));
}

// The suffix comes from the level, giving names such as level61. Levels must stay distinct here,
// since two tests may not share a name.
INSTANTIATE_TEST_SUITE_P(Levels, FlowPastSixty,
                         ::testing::Values(PastSixty{60, 60}, PastSixty{61, 21}, PastSixty{100, 10},
                                           PastSixty{150, 10}, PastSixty{199, 59}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST_F(Flow, PlayStartsOnceAndReports) {
    StartGameScene();
    G().PlayGame();
    // The second call must change nothing: one PlayGame post and a total play count of 1.
    G().PlayGame();
    EXPECT_EQ(Posted(EventID::PlayGame, {}), 1);
    EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
    EXPECT_EQ(GameData::TotalPlayTime(), 1);
    ASSERT_NE(LastEvent("level_start"), nullptr);
    EXPECT_EQ(testing_support::ParamString(*LastEvent("level_start"), "level"), "5");
    EXPECT_EQ(testing_support::ParamString(*LastEvent("level_start"), "skin"), "BasicSpider");
    EXPECT_EQ(LastProperty("total_playing"), "1");
}

TEST_F(Flow, WinRaisesTheLevelZoomsAndShowsPopupWin) {
    StartPlaying();
    Post(EventID::EnemyDead);
    EXPECT_FALSE(G().GetGamePlayData().IsEnded());
    Post(EventID::EnemyDead);
    EXPECT_TRUE(G().GetGamePlayData().pass);
    EXPECT_EQ(Posted(EventID::EndGame, {}), 1);
    EXPECT_EQ(GameData::Level(), 6);
    EXPECT_EQ(LastProperty("level_max"), "6.0");
    const auto* end = LastEvent("level_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(testing_support::ParamString(*end, "pass"), "True");
    EXPECT_EQ(testing_support::ParamString(*end, "method"), "<none>");
    EXPECT_EQ(game::GameCanvas::Setup()->lastKillStreak, 2);
    Post(EventID::EnemyDead);  // a surplus death posts nothing more
    EXPECT_EQ(Posted(EventID::EndGame, {}), 1);
    // The delays add up to 1.7 s, so the popup must be closed at 1.6 s and open at 1.8 s.
    Seconds(1.6);
    EXPECT_FALSE(game::PopupWin::Setup()->IsActive())
        << "waits for the HUD to close (0.2 s), the camera's 0.5 s settle and the 1 s zoom";
    Seconds(0.2);
    EXPECT_TRUE(game::PopupWin::Setup()->IsActive());
    EXPECT_TRUE(game::PopupWin::Setup()->gamePlayData.pass);
}

TEST_F(Flow, FirstDeathOffersReviveSecondDeathLoses) {
    StartPlaying();
    Post(EventID::PlayerDied, std::string("Sword"));
    EXPECT_EQ(G().GetGamePlayData().state, game::PlayState::AwaitingRevive);
    EXPECT_TRUE(game::GameController::IsPlaying()) << "the level runs on while the offer is up";
    EXPECT_EQ(CountEvents("level_failed"), 1);
    EXPECT_EQ(testing_support::ParamString(*LastEvent("player_die"), "skin"), "BasicSpider");
    // The offer is due at 1.7 s, so the checks fall at 1.6 s and 1.8 s.
    Seconds(1.6);
    EXPECT_FALSE(game::PopupFail::Setup()->IsActive());
    Seconds(0.2);
    EXPECT_TRUE(game::PopupFail::Setup()->IsActive()) << "0.2 s HUD exit, then 1.5 s";

    game::PopupFail::Setup()->Close();
    G().Revive();
    EXPECT_TRUE(G().GetGamePlayData().isRevived);
    EXPECT_EQ(G().GetGamePlayData().state, game::PlayState::Playing);
    EXPECT_EQ(Posted(EventID::PlayerRevive, {}), 1);
    // The HUD closed when the player died, so it is shown again before the second death, whose
    // popup delay includes its exit.
    game::GameCanvas::Setup()->Show();
    Frames(1);

    Post(EventID::PlayerDied, std::string("Gun"));
    EXPECT_TRUE(G().GetGamePlayData().IsEnded());
    EXPECT_FALSE(game::GameController::IsPlaying());
    EXPECT_TRUE(game::GameController::IsLevelOver());
    EXPECT_EQ(CountEvents("level_failed"), 1) << "no revive offer, no level_failed";
    EXPECT_EQ(testing_support::ParamString(*LastEvent("level_end"), "method"), "Gun");
    // The lose popup comes later than the revive offer, between 2.1 s and 2.3 s after the final
    // death.
    Seconds(2.1);
    EXPECT_FALSE(game::PopupLose::Setup()->IsActive());
    Seconds(0.2);
    EXPECT_TRUE(game::PopupLose::Setup()->IsActive());
}

TEST_F(Flow, LastEnemyDyingWhileAwaitingReviveWins) {
    StartPlaying();
    Post(EventID::EnemyDead);
    Post(EventID::PlayerDied, std::string("Trap"));
    ASSERT_EQ(G().GetGamePlayData().state, game::PlayState::AwaitingRevive);
    // Kills still count while the offer is open: this is the second of two, so the level is won
    // and the saved level goes from 5 to 6.
    Post(EventID::EnemyDead);
    EXPECT_TRUE(G().GetGamePlayData().pass);
    EXPECT_TRUE(G().GetGamePlayData().IsEnded());
    EXPECT_EQ(GameData::Level(), 6);
}

TEST_F(Flow, ALostLevelStaysLostWhenItsLastEnemyDiesLater) {
    StartPlaying();
    Post(EventID::EnemyDead);
    Post(EventID::PlayerDied, std::string("Trap"));
    // Uses up the one revive, so the next death ends the level instead of making another offer.
    G().Revive();
    Post(EventID::PlayerDied, std::string("Gun"));
    ASSERT_TRUE(G().GetGamePlayData().IsEnded());
    Post(EventID::EnemyDead);
    EXPECT_FALSE(G().GetGamePlayData().pass);
    EXPECT_EQ(GameData::Level(), 5);
    EXPECT_EQ(Posted(EventID::EndGame, {}), 1);
    EXPECT_EQ(testing_support::ParamString(*LastEvent("level_end"), "pass"), "False");
}

TEST_F(Flow, CancelEndsWithoutPopupAndGoesHome) {
    StartPlaying();
    G().CancelGame();
    EXPECT_TRUE(G().GetGamePlayData().IsEnded() == false) << "a new record for the home level";
    EXPECT_TRUE(game::HomeCanvas::Setup()->IsActive());
    EXPECT_EQ(testing_support::ParamString(*LastEvent("level_end"), "pass"), "False");
    // Longer than the 2.3 s within which a real loss shows its popup, so a late one would be
    // caught.
    Seconds(3);
    EXPECT_FALSE(game::PopupLose::Setup()->IsActive());
}

TEST_F(Flow, SkippingATutorialCountsItAndStartsTheNormalLevel) {
    level = 1;
    tutorialsDone = 0;
    StartGameScene();
    ASSERT_TRUE(G().GetGamePlayData().isTutorial);
    G().PlayGame();
    // Cancelling a tutorial raises the finished count from 0 to 1. Level 1 then no longer
    // qualifies as a tutorial, so the same level starts again as a normal one, already playing.
    G().CancelGame();
    EXPECT_EQ(GameData::CountTutorialFinish(), 1);
    EXPECT_FALSE(G().GetGamePlayData().isTutorial);
    EXPECT_EQ(G().GetGamePlayData().level, 1);
    EXPECT_TRUE(G().GetGamePlayData().IsPlaying());
    EXPECT_TRUE(game::GameCanvas::Setup()->IsActive());
}

TEST_F(Flow, TutorialWinShowsTutorialCompleteAndKeepsTheLevel) {
    level = 1;
    tutorialsDone = 0;
    StartGameScene();
    G().PlayGame();
    // Sets the enemy count directly in the running record, so the end of the tutorial depends on
    // exactly two deaths.
    game::PlayRecordAccess::Record(G()).totalEnemies = 2;
    Post(EventID::EnemyDead);  // the level ends at its last enemy, not its first
    EXPECT_FALSE(G().GetGamePlayData().IsEnded());
    Post(EventID::EnemyDead);
    EXPECT_TRUE(G().GetGamePlayData().IsEnded());
    EXPECT_EQ(GameData::Level(), 1);
    EXPECT_EQ(GameData::CountTutorialFinish(), 1);
    // Much shorter than the 1.7 s wait before PopupWin on a normal level.
    Seconds(0.3);
    EXPECT_TRUE(game::PopupTutorialComplete::Setup()->IsActive());
}

TEST_F(Flow, BoosterRunsTwentySecondsAndEndingTheLevelStopsItSilently) {
    StartPlaying();
    G().BoosterSpeed();
    EXPECT_EQ(Posted(EventID::UseBoosterSpeed, true), 1);
    // Just past the twenty seconds, so the booster has run out by itself and posted its single
    // false.
    Seconds(20.1);
    EXPECT_EQ(Posted(EventID::UseBoosterSpeed, false), 1);
    EXPECT_FALSE(G().IsBoosterRunning());

    G().BoosterSpeed();
    Seconds(5);
    G().BoosterSpeed();  // restart
    Seconds(5);
    Post(EventID::EnemyDead);
    Post(EventID::EnemyDead);
    // The restarted booster has run 5 s and would have 15 s left, so 25 s would reveal a late
    // false. The three true posts are the first run, the second run and its restart, which itself
    // posts no false.
    Seconds(25);
    EXPECT_EQ(Posted(EventID::UseBoosterSpeed, true), 3);
    EXPECT_EQ(Posted(EventID::UseBoosterSpeed, false), 1) << "no false after the level ended";
}
