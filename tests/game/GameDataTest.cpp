/*
 * Checks that typed game values pass through PlayerPrefs under exact key names and text formats,
 * and that writes reach listeners and analytics. Cases often write through GameData and read the
 * raw key, or the reverse, so a renamed key or changed format fails here. The skin map is held in
 * memory between calls: edits reach the store only on SaveCharacterDatas, and stored text is read
 * again only after ResetCache.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "game/common/Animation.h"
#include "game/common/GameData.h"
#include "game/common/LayerGame.h"
#include "support/GameFixture.h"

using engine::PlayerPrefs;
using game::CharacterKey;
using game::GameData;

namespace {
class StoredData : public testing_support::GameFixture {};
}  // namespace

TEST_F(StoredData, FreshInstallDefaults) {
    EXPECT_EQ(GameData::Level(), 1);
    EXPECT_EQ(GameData::Money(), 0);
    EXPECT_TRUE(GameData::SoundOn());
    EXPECT_TRUE(GameData::VibrationOn());
    EXPECT_EQ(GameData::CurrentCharacter(), "");
    EXPECT_FALSE(GameData::ShowAd());
    EXPECT_EQ(GameData::LastOpenDate(), kit::DateTime::MinValue());
}

TEST_F(StoredData, BoolKeysReadTrueOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool reads;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto c : cases) {
        PlayerPrefs::SetInt("SoundOn", c.stored);
        EXPECT_EQ(GameData::SoundOn(), c.reads) << "stored " << c.stored;
    }
    GameData::SetVibrationOn(false);
    // The default of 9 tells a stored 0 from a missing key: had the setter written nothing, this
    // would read 9.
    EXPECT_EQ(PlayerPrefs::GetInt("VibrationOn", 9), 0);
}

TEST_F(StoredData, CoinListenersHearOnlyChangesButTheTotalIsReportedEveryTime) {
    int calls = 0;
    engine::Subscription listener = GameData::RegisterResourceListener(kit::ResourceType::Money, [&] { ++calls; });
    GameData::SetMoney(90);
    GameData::SetMoney(90);
    EXPECT_EQ(calls, 1);
    int reported = 0;
    // Each match adds 1, so the two writes of 90 must give 2 although the listener ran once.
    for (auto& p : analytics.properties) reported += p.first == "total_money" && p.second == "90";
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Resource_Money", 0), 90);
    listener.Reset();
    GameData::SetMoney(100);
    EXPECT_EQ(calls, 1);
}

TEST_F(StoredData, LevelWriteReportsLevelMaxWithOneDecimal) {
    GameData::SetLevel(7);
    // The decimal belongs to the analytics text alone: level 7 is reported as "7.0" but stored as
    // the integer 7, and the play count 3 is reported as plain "3".
    EXPECT_EQ(LastProperty("level_max"), "7.0");
    EXPECT_EQ(PlayerPrefs::GetInt("关卡", 0), 7);
    GameData::SetTotalPlayTime(3);
    EXPECT_EQ(LastProperty("total_playing"), "3");
}

TEST_F(StoredData, LastOpenDateRoundTripsAndUnreadableTextGivesTheMinimum) {
    auto d = kit::DateTime::FromCivil(2026, 12, 23, 17, 4, 9);
    GameData::SetLastOpenDate(d);
    // Hour 17 becomes 5 PM: month first, a twelve-hour clock, no leading zero on the hour.
    EXPECT_EQ(PlayerPrefs::GetString("LastOpenDate"), "12/23/2026 5:04:09 PM");
    EXPECT_EQ(GameData::LastOpenDate(), d);
    PlayerPrefs::SetString("LastOpenDate", "yesterday-ish");
    EXPECT_EQ(GameData::LastOpenDate(), kit::DateTime::MinValue());
}

TEST_F(StoredData, SkinMapEncodingAndEmptyText) {
    EXPECT_EQ(GameData::CharacterDatas().size(), 0u);
    GameData::SaveCharacterDatas();
    EXPECT_EQ(PlayerPrefs::GetString("JsonCharacterDatas"), "{}");
    // Indexing adds the missing entry, and the field left unset shows up in the saved text as
    // false or 0.
    GameData::CharacterDatas()[CharacterKey::BasicSpider].unlocked = true;
    GameData::CharacterDatas()[CharacterKey::Spider2099].countAdsWatched = 2;
    GameData::SaveCharacterDatas();
    EXPECT_EQ(PlayerPrefs::GetString("JsonCharacterDatas"),
              R"({"BasicSpider":{"unlocked":true,"countAdsWatched":0},"Spider2099":{"unlocked":false,"countAdsWatched":2}})");
    // Without this the map edited above could answer from memory, and decoding would go untested.
    GameData::ResetCache();
    auto& again = GameData::CharacterDatas();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[CharacterKey::BasicSpider].unlocked);
    EXPECT_EQ(again[CharacterKey::Spider2099].countAdsWatched, 2);
}

TEST_F(StoredData, UnreadableSkinMapIsKeptAsideAndTheGameCarriesOn) {
    const std::string broken = R"({"BasicSpider":{"unlocked":tru)";
    PlayerPrefs::SetString("JsonCharacterDatas", broken);
    EXPECT_EQ(GameData::CharacterDatas().size(), 0u);
    EXPECT_EQ(PlayerPrefs::GetString(GameData::KEY_UNREADABLE_CHARACTER_DATAS), broken);
    // This save replaces the main key's text, so the broken text can survive only under its
    // separate key.
    GameData::CharacterDatas()[CharacterKey::BasicSpider].unlocked = true;
    GameData::SaveCharacterDatas();
    EXPECT_EQ(PlayerPrefs::GetString(GameData::KEY_UNREADABLE_CHARACTER_DATAS), broken) << "the old text is not lost";
}

TEST(Vocabulary, LayerMasksAndSharedStates) {
    EXPECT_EQ(game::LayerGame::Default(), 1);
    EXPECT_EQ(game::LayerGame::Player(), 1 << game::LayerGame::PLAYER_LAYER);
    EXPECT_NE(game::LayerGame::Enemy(), game::LayerGame::Piece());
    EXPECT_STREQ(game::Animation::Player::GroundSwing, game::Animation::Player::Attack3);
}
