/*
 * Starts the whole game inside the test process and checks what loading leaves behind: launch
 * counters, first-launch gifts and the last open date, along with the percent text and the opening
 * of the sound device. Launches in one case have only the store in their shared directory in
 * common, so a value seen by the next one was saved. Between launches a case opens PlayerPrefs
 * itself to plant values and closes it before the next session opens.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameSession.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/loading/Loading.h"
#include "kit/helpers/Saturating.h"
#include "support/TempDir.h"

using game::GameData;

namespace {

// One launch of the whole game on `dir`, run for `seconds` of the 60 Hz sim clock.
void Launch(const std::string& dir, double seconds, const std::function<void()>& check) {
    // The check runs while the session is alive, because it looks at live objects such as the
    // GameController. The session ends on return, before the next launch begins.
    game::GameSession session({dir, 1, true});
    // 3.2 s gives 192 frames, enough for the hand-over to the game, and 0.1 s gives 6, enough for
    // the counters.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session.Frame(1.0 / 60.0);
    check();
}

}  // namespace

TEST(LoadingScreen, FirstLaunchGiftsThenLaterLaunchesCountThemselves) {
    testing_support::TempDir dir;
    Launch(dir.path(), 3.2, [] {
        EXPECT_EQ(GameData::CountAppOpen(), 1);
        EXPECT_EQ(GameData::CountOpenInOneDay(), 1);
        EXPECT_EQ(GameData::Money(), 100);
        EXPECT_EQ(GameData::TotalBoosterSpeed(), 2);
        EXPECT_EQ(GameData::CurrentCharacter(), "BasicSpider");
        EXPECT_TRUE(GameData::CharacterDatas()[game::CharacterKey::BasicSpider].unlocked);
        EXPECT_NE(game::GameController::Instance(), nullptr)
            << "the first launch hands over within 3 s, no app-open ad";
        EXPECT_GT(GameData::LastOpenDate().Year(), 2000) << "a real date, not the minimum";
    });
    Launch(dir.path(), 0.1, [] {
        EXPECT_EQ(GameData::CountAppOpen(), 2);
        EXPECT_EQ(GameData::CountOpenInOneDay(), 2) << "same calendar day";
        EXPECT_EQ(GameData::Money(), 100) << "gifts only once";
    });
    engine::PlayerPrefs::Open(dir.path());
    // Moving the stored date back a day makes today a new day, so the third launch must restart
    // the daily count at 1 instead of reaching 3.
    GameData::SetLastOpenDate(GameData::LastOpenDate().AddDays(-1));
    engine::PlayerPrefs::Close();
    Launch(dir.path(), 0.1,
           [] { EXPECT_EQ(GameData::CountOpenInOneDay(), 1) << "first launch of a new day"; });
}

TEST(LoadingScreen, CountersAndCoinsAtTheirLimitStayThereInsteadOfWrappingRound) {
    testing_support::TempDir dir;
    engine::PlayerPrefs::Open(dir.path());
    GameData::SetCountAppOpen(INT_MAX);
    GameData::SetCountOpenInOneDay(INT_MAX);
    // With today's date the daily count is raised rather than restarted, which is what puts its
    // limit to the test.
    GameData::SetLastOpenDate(kit::DateTime::Now());
    GameData::SetMoney(INT_MAX - 50);
    engine::PlayerPrefs::Close();
    Launch(dir.path(), 0.1, [] {
        EXPECT_EQ(GameData::CountAppOpen(), INT_MAX) << "a wrapped count would rerun the first-launch gifts";
        EXPECT_EQ(GameData::CountOpenInOneDay(), INT_MAX);
        // Unchanged coins show that no gift ran: adding 100 with saturation would have given
        // INT_MAX.
        EXPECT_EQ(GameData::Money(), INT_MAX - 50);
    });
    EXPECT_EQ(kit::SaturatingAdd(INT_MAX - 50, 100), INT_MAX);
    EXPECT_EQ(kit::SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
}

TEST(LoadingScreen, PercentNeverShowsMoreThanAHundred) {
    struct Case {
        float fraction;
        const char* text;
    } cases[] = {{0, "0%"}, {0.374f, "37%"}, {0.999f, "100%"}, {1.0f, "100%"}, {1.3f, "100%"}, {-0.2f, "0%"}};
    for (auto c : cases) EXPECT_EQ(game::Loading::PercentText(c.fraction), c.text) << c.fraction;
}

// A windowed launch keeps the sound device closed until the first frame is up, with every sound
// group already known, then opens it once and reloads the groups into it.
TEST(LoadingScreen, DeferredSoundOpensTheDeviceOnlyWhenAskedAndOnce) {
    testing_support::TempDir dir;
    // SDL's dummy driver lets a device open on a machine without sound hardware. It must be chosen
    // before the device is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    game::GameSession::Options o{dir.path(), 1, false};
    o.deferAudio = true;
    game::GameSession session(o);
    EXPECT_STREQ(engine::AudioManager::Backend()->Name(), "null");
    const size_t groups = engine::AudioManager::GroupCount();
    EXPECT_GT(groups, 0u);
    EXPECT_TRUE(engine::AudioManager::HasGroup("spider_shoot"));
    session.Frame(1.0 / 60.0);
    session.StartAudio();
    engine::AudioBackend* opened = engine::AudioManager::Backend();
    EXPECT_STREQ(opened->Name(), "sdl_mixer");
    EXPECT_EQ(engine::AudioManager::GroupCount(), groups);
    session.StartAudio();
    EXPECT_EQ(engine::AudioManager::Backend(), opened) << "a second call keeps the open device";
}
