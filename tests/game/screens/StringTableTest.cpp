/*
 * Checks that the texts a player reads come from one string table with an English and a Chinese
 * side. A fixture shows the screens, gathers their visible labels and looks for letters of the
 * wrong language. Other tests read the table directly, feed locale variables to the language
 * choice, and compare the SDK's own overlays with their entries. The chosen language is shared
 * state behind static calls, so a test sets it before it reads labels, and the order of switching,
 * showing and reading matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/common/GamePlayData.h"
#include "game/common/Strings.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/SkinCanvas.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupNewCharacter.h"
#include "game/ui/popup/PopupNoInternet.h"
#include "game/ui/popup/PopupPause.h"
#include "game/ui/popup/PopupRate.h"
#include "game/ui/popup/PopupSetting.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"
#include "sdk/ads/AdOverlayView.h"
#include "sdk/ads/HBTAdBreakPanel.h"
#include "sdk/util/SdkText.h"

using game::Strings;

namespace {

// Looks for the lead byte of a three-byte UTF-8 sequence: 0xE4 to 0xE9 cover U+4000 to U+9FFF,
// where the common Chinese characters sit. 关 is E5 85 B3, so its first byte matches, while the
// full stop 。 (E3 80 82) does not count. The loop bound leaves room for the two bytes that follow.
bool HasCjk(const std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        // Where char is signed, byte 0xE5 reads as -27 and would equal none of the constants
        // without this cast.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0xE4 || c == 0xE5 || c == 0xE6 || c == 0xE7 || c == 0xE8 || c == 0xE9) return true;
    }
    return false;
}
// Counts ASCII letters alone. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so
// Chinese text cannot match by accident, and digits pass: "关卡 7" holds no Latin.
bool HasLatin(const std::string& s) {
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// The helpers fetch the boxes through Setup each time instead of keeping pointers, so they depend
// on Setup giving back the box that was shown. A new screen needs a line in both Screens and
// ShowEverything, or its labels escape the language check.
class StringTable : public screens_test::ScreenFlow {
  protected:
    // Every label of every screen that is up, as the player reads them.
    std::vector<std::string> ShownTexts() {
        std::vector<engine::Text*> texts;
        for (game::BaseBox* box : Screens())
            if (box && box->gameObject()->activeInHierarchy())
                box->gameObject()->GetComponentsInChildren(texts);
        std::vector<std::string> out;
        // A box can be active while one of its children is switched off, so each label is tested
        // by itself. Empty labels are dropped because they say nothing about the language.
        for (engine::Text* t : texts)
            if (t->gameObject()->activeInHierarchy() && !t->text.empty()) out.push_back(t->text);
        return out;
    }
    std::vector<game::BaseBox*> Screens() {
        return {game::HomeCanvas::Setup(),
                game::GameCanvas::Setup(),
                game::TutorialCanvas::Setup(),
                game::SkinCanvas::Setup(),
                game::PopupWin::Setup(),
                game::PopupFail::Setup(),
                game::PopupLose::Setup(),
                game::PopupNewCharacter::Setup(),
                game::PopupTutorialComplete::Setup(),
                game::PopupSetting::Setup(),
                game::PopupRate::Setup(),
                game::PopupNoInternet::Setup(),
                game::PopupPause::Setup()};
    }
    void ShowEverything() {
        game::GamePlayData data;
        data.level = 7;
        data.totalEnemies = 3;
        // Decides the death title on PopupFail, which the language test later expects to read
        // 你中弹了.
        data.methodDie = "Gun";
        game::HomeCanvas::Setup()->Show();
        game::GameCanvas::Setup()->Show();
        game::TutorialCanvas::Setup()->Show();
        game::SkinCanvas::Setup()->Show();
        game::PopupWin::Setup()->SetData(data)->Show();
        game::PopupFail::Setup()->SetData(data)->Show();
        game::PopupLose::Setup()->Show();
        game::PopupNewCharacter::Setup()->SetCharacter(game::CharacterKey::Megaman)->Show();
        game::PopupTutorialComplete::Setup()->Show();
        game::PopupSetting::Setup()->Show();
        game::PopupRate::Setup()->Show();
        game::PopupNoInternet::Setup()->Show();
        game::PopupPause::Setup()->Show();
        Seconds(2.0);
    }
};

}  // namespace

// English and Chinese hold the same entries, so no screen falls back to the other language.
TEST_F(StringTable, BothLanguagesHaveEveryEntry) {
    // The keys are compared as vectors, so a different order fails just as a missing key does. The
    // check for emptiness keeps two empty tables from passing as equal.
    const std::vector<std::string> en = Strings::Keys("en"), zh = Strings::Keys("zh");
    EXPECT_FALSE(en.empty());
    EXPECT_EQ(en, zh);
    for (const std::string& k : zh) {
        const std::string text = Strings::TextIn("zh", k);
        EXPECT_FALSE(text.empty()) << k;
    }
    // TextIn gives the raw entry, with {0} still in place; filling it in is the work of Format.
    EXPECT_EQ(Strings::TextIn("zh", "common.level"), "关卡 {0}");
    EXPECT_EQ(Strings::TextIn("zh", "tutdone.text"), "教程 {0}");
    EXPECT_EQ(Strings::TextIn("zh", "shop.more_levels"), "完成更多关卡解锁");
}

// Every text on every screen comes from the table of the language in use: no Chinese on an
// English screen, no English words on a Chinese one (the game's name aside), and a switch in the
// settings turns what is already shown.
TEST_F(StringTable, EveryScreenSpeaksOneLanguage) {
    // Both values are set before StartGameScene so that the scene starts from them. The 7 comes
    // back below in the Level label.
    level = 7;
    tutorialsDone = 3;
    StartGameScene();
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Strings::SetLanguage(lang));
        ShowEverything();
        const std::vector<std::string> texts = ShownTexts();
        // Guards the loop below, which would pass without checking anything if no labels had been
        // gathered.
        EXPECT_GT(texts.size(), 40u);
        for (const std::string& t : texts) {
            // The two exempt names are compared as whole strings, so a longer label that merely
            // contains one of them still fails on a Chinese screen.
            if (std::string(lang) == "en") {
                EXPECT_FALSE(HasCjk(t)) << "\"" << t << "\"";
            } else if (t != "WEBLINE" && t != "Megaman") {  // the game's and a skin's own names
                EXPECT_FALSE(HasLatin(t)) << "\"" << t << "\"";
            }
        }
    }
    // Switched while shown: the labels follow at once.
    ASSERT_TRUE(Strings::SetLanguage("en"));
    EXPECT_EQ(TextOf("HomeCanvas/Level"), "Level 7");
    // Steps from en to zh. No Show and no frame comes between this call and the reads below, so
    // the labels must be rewritten within the call itself.
    game::PopupSetting::Setup()->NextLanguage();
    EXPECT_EQ(Strings::Language(), "zh");
    EXPECT_EQ(TextOf("HomeCanvas/Level"), "关卡 7");
    EXPECT_EQ(TextOf("PopupFail/Title"), "你中弹了") << "the death title names the shot";
    EXPECT_EQ(engine::PlayerPrefs::GetString(Strings::KEY_LANGUAGE), "zh") << "the choice is kept";
}

// The rows pin the order of precedence: LC_ALL, then LC_MESSAGES, then LANG, with an empty value
// passed over. "C" in LC_ALL therefore gives English although LANG says zh_CN. Region and encoding
// do not matter, as zh_TW.UTF-8 and a bare zh_SG both give zh.
TEST(StringsLocale, TheLocaleChoosesChineseOrEnglish) {
    struct Case {
        const char *all, *messages, *lang, *expected;
    } cases[] = {{"", "", "zh_CN.UTF-8", "zh"},
                 {"", "", "en_US.UTF-8", "en"},
                 {"C", "", "zh_CN.UTF-8", "en"},
                 {"", "zh_TW.UTF-8", "en", "zh"},
                 {"", "", "", "en"},
                 {"zh_SG", "", "", "zh"}};
    for (const Case& c : cases) {
        // All three variables are overwritten in each round, so nothing from the previous row
        // leaks into the next.
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Strings::LocaleLanguage(), c.expected) << c.all << "|" << c.messages << "|" << c.lang;
    }
    // The environment belongs to the whole process; without this, later tests would run under the
    // last row's zh_SG.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST(StringsTable, AMissingKeyShowsItselfAndFormatFillsPlaceholders) {
    game::Strings::Reset();
    ASSERT_TRUE(Strings::SetLanguage("en", false));
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(Strings::Format("common.level", 12), "Level 12");
    EXPECT_EQ(Strings::Format("shop.ads_count", 1, 3), "1/3");
    // A refused language must leave the current one alone, which the next line confirms.
    EXPECT_FALSE(Strings::SetLanguage("xx", false)) << "an unknown language is refused";
    EXPECT_EQ(Strings::Language(), "en");
}

// The SDK draws the ad overlay, the consent form and the ad-break notice itself; their texts are
// entries of the game's table, in the language in use, and a shown notice follows a switch.
TEST_F(StringTable, TheSdkScreensShowTheTablesTexts) {
    for (const sdk::SdkText::Entry& e : sdk::SdkText::Entries()) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Strings::TextIn("en", e.key), e.english) << "the SDK on its own shows the same English";
        EXPECT_FALSE(Strings::TextIn("zh", e.key).empty());
    }
    StartGameScene();
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Strings::SetLanguage(lang, false));
        auto* overlay = engine::GameObject::Create("sdk")->AddComponent<sdk::AdOverlayView>();
        // Read straight after AddComponent with no frame in between, so the overlay has to build
        // its labels while it is being added.
        EXPECT_EQ(TextOf("AdOverlay/Consent/Form/Title"), Strings::TextIn(lang, "sdk.consent.title"));
        EXPECT_EQ(TextOf("AdOverlay/Consent/Form/Agree/Label"), Strings::TextIn(lang, "sdk.consent.agree"));
        EXPECT_EQ(TextOf("AdOverlay/Ad/Creative/TagText"), Strings::TextIn(lang, "sdk.ad.tag"));
        EXPECT_EQ(TextOf("AdBanner/Mrec/Label"), Strings::TextIn(lang, "sdk.mrec.label"));
        // The next round builds an overlay under the same paths. Destroying this one and running a
        // frame keeps TextOf from finding the old labels.
        engine::Destroy(overlay->gameObject());
        Frames(1);
    }
    // Relies on the loop having ended on zh.
    EXPECT_EQ(sdk::SdkText::Format("sdk.ad.reward_in", {"5"}), "5 秒后获得奖励");

    ASSERT_TRUE(Strings::SetLanguage("en", false));
    engine::GameObject::Create("sdk")->AddComponent<sdk::AdOverlayView>();
    sdk::HBTAdBreakPanel::Show();
    Frames(1);
    EXPECT_EQ(TextOf("HBTAdBreakPortrait/Card/Title"), "Ad break");
    game::PopupSetting::Setup()->NextLanguage();
    EXPECT_EQ(TextOf("HBTAdBreakPortrait/Card/Title"), "广告时间");
    EXPECT_EQ(TextOf("HBTAdBreakPortrait/Card/Body"), "广告即将播放");
    sdk::HBTAdBreakPanel::Hide();
}
