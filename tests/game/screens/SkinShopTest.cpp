/*
 * Checks how skins are earned, bought, previewed and worn, in the shop and in the popups that
 * follow a win. Ownership comes from the catalog's records, which combine the level reached, the
 * videos watched and a direct unlock, so tests prepare the saved level or the record and then act
 * through taps. Results are read in three places: the cell on screen, the saved data and the
 * events posted. Tests that edit records while the shop is open show the tab again before they
 * look at it. The waits after a tap let cells and notices settle.
 */
#include <gtest/gtest.h>

#include "ScreenFlowFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/ui/ElementSkin.h"
#include "game/ui/SkinCanvas.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/popup/PopupNewCharacter.h"
#include "game/ui/popup/PopupWin.h"

using game::CharacterKey;
using game::GameData;
using game::SkinCanvas;
using game::SkinCanvasCatalog;
using game::Strings;
using kit::EventID;
using screens_test::Ads;

namespace {

class Shop : public screens_test::ScreenFlow {
  protected:
    void Seed() override {
        ScreenFlow::Seed();
        // The random unlock gets dearer with this count, so it starts at zero to make the first
        // price 250.
        GameData::SetCountUnlockRandomWithMoney(0);
    }
    // Set level, money and tutorialsDone before calling this. The tests pass 3 for tutorialsDone,
    // because a scene with tutorials still to do can open on one of them and the home button would
    // not be there.
    void OpenShop() {
        StartGameScene();
        Tap("HomeCanvas/Skin");
        Seconds(2.0);  // the cells pop in one after another
        ASSERT_TRUE(Up("SkinCanvas"));
    }
    // Finds a cell among those active now, so the skin's tab has to be open; a skin of another tab
    // gives nullptr. Entries that hold no cell are skipped.
    game::ElementSkin* CellOf(CharacterKey key) {
        for (auto& e : SkinCanvas::Setup()->listElement)
            if (game::ElementSkin* c = e.Get();
                c && c->gameObject()->activeInHierarchy() && c->characterKey() == key)
                return c;
        return nullptr;
    }
    // Adds up the videos credited to these skins. The random unlock may pick either one, so tests
    // check the sum and not a single record.
    int CreditsIn(std::initializer_list<CharacterKey> keys) {
        int n = 0;
        for (auto k : keys) n += SkinCanvasCatalog::GetCharacterData(k).countAdsWatched;
        return n;
    }
};

}  // namespace

TEST_F(Shop, RandomUnlockCostsTwoFiftyFiveHundredSevenFiftyThenNotEnoughMoney) {
    level = 40;  // SpiderGirl and Panda, the common video skins, both past their levels
    tutorialsDone = 3;
    money = 2000;
    OpenShop();
    EXPECT_EQ(TextOf("SkinCanvas/Price"), "250");
    const int prices[] = {250, 500, 750};
    int left = 2000;
    // The money goes 2000, 1750, 1250, 500 as the three prices are taken off.
    for (int price : prices) {
        Tap("SkinCanvas/RandomMoney");
        left -= price;
        EXPECT_EQ(GameData::Money(), left);
        ASSERT_NE(LastEvent("spend_virtual_currency"), nullptr);
        EXPECT_EQ(testing_support::ParamString(*LastEvent("spend_virtual_currency"), "value"),
                  std::to_string(price));
        // Lets the cell finish its flash and refresh before the next purchase.
        Seconds(0.7);
    }
    // The price rises by 250 per purchase made, so after three it stands at 1000.
    EXPECT_EQ(TextOf("SkinCanvas/Price"), "1000");
    EXPECT_EQ(GameData::CountUnlockRandomWithMoney(), 3);
    // The split between the two skins is left to chance; one purchase adds one credit, so the sum
    // is 3 either way.
    EXPECT_EQ(CreditsIn({CharacterKey::SpiderGirl, CharacterKey::Panda}), 3)
        << "each purchase credits one video-locked skin of the open tab";

    Tap("SkinCanvas/RandomMoney");  // 500 left, 1000 asked
    EXPECT_EQ(Notice(), Strings::Get(SkinCanvas::NOT_ENOUGH_MONEY));
    EXPECT_EQ(GameData::Money(), 500);
    // A refused purchase must not raise the count, or the next price would go up for nothing.
    EXPECT_EQ(GameData::CountUnlockRandomWithMoney(), 3);
}

TEST_F(Shop, RandomUnlockOnlyCreditsTheOpenTabAndTakesNothingWithoutCandidates) {
    level = 60;
    tutorialsDone = 3;
    money = 5000;
    OpenShop();
    // Every video skin of the first tab already collected: nothing to credit there.
    for (auto k : {CharacterKey::SpiderGirl, CharacterKey::Panda})
        SkinCanvasCatalog::GetCharacterData(k).countAdsWatched = 9;
    // Shows the tab again so that it reflects the records just changed.
    SkinCanvas::Setup()->ShowTab(game::Rarity::Common);
    Seconds(2.0);
    Tap("SkinCanvas/RandomMoney");
    EXPECT_EQ(Notice(), Strings::Get(SkinCanvas::MORE_LEVELS));
    // With nobody to credit, the purchase is refused before money is taken, though 5000 would
    // cover the price.
    EXPECT_EQ(GameData::Money(), 5000);
    EXPECT_EQ(CountEvents("spend_virtual_currency"), 0);
    Seconds(2.1);  // the notice closes itself

    Tap("SkinCanvas/TabEpic");
    Seconds(2.0);
    Ads().nextRewarded = true;
    Tap("SkinCanvas/RandomAd");
    // One credit in total, whichever of the three epic skins was drawn.
    EXPECT_EQ(CreditsIn({CharacterKey::Deadpood, CharacterKey::Kunglao, CharacterKey::MasterYi}), 1)
        << "an epic video skin can still be credited by a random unlock";
    // Still the 9 + 9 set above, so the draw did not reach into the common tab.
    EXPECT_EQ(CreditsIn({CharacterKey::SpiderGirl, CharacterKey::Panda}), 18)
        << "the other tab is left alone";
    EXPECT_EQ(GameData::Money(), 5000) << "the video path costs nothing";
}

TEST_F(Shop, SkinNeedingThreeVideosCountsUpAndBecomesOwnedAndCurrentAtTheThird) {
    level = 20;  // Scorpion (rare, three videos) has its levels behind it
    tutorialsDone = 3;
    OpenShop();
    Tap("SkinCanvas/TabRare");
    Seconds(2.0);
    game::ElementSkin* cell = CellOf(CharacterKey::Scorpion);
    // The cell is used through this pointer for the rest of the test, so a missing one has to stop
    // it here.
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->LockWithAds);
    EXPECT_EQ(cell->coutAdsToUnlock->text, "0/3");
    const char* after[] = {"1/3", "2/3"};
    // Covers the first two videos, which raise the count but give nothing yet. The third tap
    // stands apart below because it changes the owner state, the worn skin and the shop's display
    // together.
    for (const char* shown : after) {
        TapObject(cell->gameObject());
        Seconds(0.7);  // the frame flashes, then the cell refreshes
        EXPECT_EQ(cell->coutAdsToUnlock->text, shown);
        EXPECT_FALSE(SkinCanvasCatalog::IsUnlocked(CharacterKey::Scorpion));
    }
    // Taken just before the third tap, so that earlier posts of this event do not count.
    const int changes = Posted(EventID::ChangeCharacter);
    TapObject(cell->gameObject());
    Seconds(0.7);
    EXPECT_TRUE(SkinCanvasCatalog::IsUnlocked(CharacterKey::Scorpion));
    EXPECT_EQ(GameData::CurrentCharacter(), "Scorpion");
    EXPECT_EQ(SkinCanvasCatalog::CurrentCharacter(), CharacterKey::Scorpion);
    EXPECT_EQ(Posted(EventID::ChangeCharacter), changes + 1);
    EXPECT_FALSE(cell->LockWithAds);
    EXPECT_FALSE(cell->banner->gameObject()->activeSelf());
    EXPECT_EQ(SkinCanvas::Setup()->elementSelected.Get(), cell) << "the yellow frame moves to it";
    ASSERT_NE(SkinCanvas::Setup()->unlockedBanner.Get(), nullptr);
    EXPECT_TRUE(SkinCanvas::Setup()->unlockedBanner->gameObject()->activeSelf())
        << "the unlock is celebrated";
    // One video per tap: the cell asks for no extra one when the skin becomes owned.
    EXPECT_EQ(Ads().rewardedShows.size(), 3u);
    ASSERT_NE(SkinCanvas::Setup()->character.Get(), nullptr);
    EXPECT_EQ(SkinCanvas::Setup()->character->name, "Model_Scorpion");
    // Owned by its count: the stored record keeps the three videos.
    EXPECT_NE(GameData::JsonCharacterDatas().find("\"Scorpion\":{\"unlocked\":false,\"countAdsWatched\":3}"),
              std::string::npos)
        << GameData::JsonCharacterDatas();
}

TEST_F(Shop, CellClicksFollowOwnershipRarityAndLevel) {
    level = 6;  // BasicSpider and Spider2099 owned by level; SpiderNoir (up to 8) still locked
    tutorialsDone = 3;
    OpenShop();
    game::ElementSkin* basic = CellOf(CharacterKey::BasicSpider);
    game::ElementSkin* spider2099 = CellOf(CharacterKey::Spider2099);
    game::ElementSkin* noir = CellOf(CharacterKey::SpiderNoir);
    // Stops here if a cell is missing, as the pointers are followed without further checks.
    ASSERT_TRUE(basic && spider2099 && noir);
    EXPECT_EQ(SkinCanvas::Setup()->elementSelected.Get(), basic);

    // Two taps are measured against this count: the skin already worn adds nothing, the other
    // owned one adds one.
    const int before = Posted(EventID::ChangeCharacter);
    TapObject(basic->gameObject());  // already current: nothing
    EXPECT_EQ(Posted(EventID::ChangeCharacter), before);

    TapObject(spider2099->gameObject());
    EXPECT_EQ(GameData::CurrentCharacter(), "Spider2099");
    EXPECT_EQ(Posted(EventID::ChangeCharacter), before + 1);
    EXPECT_EQ(SkinCanvas::Setup()->elementSelected.Get(), spider2099);
    // The cell left behind must go back to its blue frame, or two cells would look selected.
    EXPECT_EQ(basic->frame->sprite, basic->frameBlue);
    EXPECT_EQ(SkinCanvas::Setup()->character->name, "Model_Spider2099");

    // The label names level 8, the end of SpiderNoir's range, while the player is at 6; until then
    // a question mark stands in for the picture.
    EXPECT_EQ(noir->mimimuLevelTOUnlock->text, "关卡 8");
    EXPECT_EQ(noir->icon->sprite, noir->questionMark);
    TapObject(noir->gameObject());
    EXPECT_EQ(Notice(), Strings::Get(SkinCanvas::MORE_LEVELS));
    // Videos would succeed by default, so an empty list proves that a skin locked by level does
    // not ask for one.
    EXPECT_TRUE(Ads().rewardedShows.empty());
    Seconds(2.1);

    // Raised while the shop is open; the epic tab is opened afterwards, so its cells are set up
    // with the new level.
    GameData::SetLevel(60);  // Deadpood (epic, videos) past its levels
    Tap("SkinCanvas/TabEpic");
    Seconds(2.0);
    game::ElementSkin* deadpood = CellOf(CharacterKey::Deadpood);
    ASSERT_NE(deadpood, nullptr);
    EXPECT_TRUE(deadpood->LockWithAds);
    TapObject(deadpood->gameObject());
    EXPECT_EQ(Notice(), Strings::Get(SkinCanvas::EPIC_LOCKED))
        << "epic skins never offer a video from their cell, and say so past their levels";
    EXPECT_TRUE(Ads().rewardedShows.empty());
}

TEST_F(Shop, WinPopupShowsSkinProgressAndOpensTheNewSkinAtTheEndOfItsRange) {
    // Levels 3, 4 and 5 lead to Spider2099, and each win adds a third: 33%, 67%, 100%. The new
    // skin is offered at 100%, free at level 5 and behind a button at level 11. Level 61 has no
    // skin to work towards, so the progress group stays hidden.
    struct Case {
        int won;
        bool group;
        const char* percent;
        bool newSkin, free;
    } cases[] = {{3, true, "33%", false, false},
                 {4, true, "67%", false, false},
                 {5, true, "100%", true, true},
                 {11, true, "100%", true, false},
                 {61, false, "", false, false}};
    for (auto c : cases) {
        // Each case needs a fresh scene and record, so the fixture is closed and opened by hand;
        // the store is emptied at the end of the loop.
        TearDown();
        SetUp();
        // The saved level has already moved on when the popup appears, so it is one above the
        // level won.
        level = c.won + 1;
        tutorialsDone = 3;
        StartGameScene();
        game::GamePlayData data;
        // The popup takes the level won from this data and not from the saved level.
        data.level = c.won;
        game::PopupWin::Setup()->SetData(data)->Show();
        Frames(1);
        EXPECT_EQ(Up("PopupWin/SkinProgress"), c.group) << c.won;
        if (c.group) {
            EXPECT_EQ(TextOf("PopupWin/Percent"), c.percent) << c.won;
        }
        EXPECT_EQ(Up("PopupNewCharacter"), c.newSkin) << c.won;
        if (c.newSkin) {
            // The two buttons exclude each other: a skin that is given away shows Free, one that
            // costs a video shows Unlock.
            EXPECT_EQ(Up("PopupNewCharacter/Free"), c.free) << c.won;
            EXPECT_EQ(Up("PopupNewCharacter/Unlock"), !c.free) << c.won;
        }
        if (c.newSkin && c.free) {
            EXPECT_EQ(GameData::CurrentCharacter(), "Spider2099") << "a skin with no price is given at once";
        }
        engine::PlayerPrefs::DeleteAll();
    }
    // A plain fraction would give (10 - 10) / (15 - 10) = 0 here, and 0 / 0 in the one-level case
    // below; both are expected to come out as full.
    EXPECT_FLOAT_EQ(game::PopupWin::Progress(10, 10, 15), 1.0f)
        << "the first level of a range counts as full";
    EXPECT_FLOAT_EQ(game::PopupWin::Progress(7, 7, 7), 1.0f) << "a one-level range does not divide by zero";
}

TEST_F(Shop, NewSkinPopupUnlocksWithOneVideoWhateverTheShopAsks) {
    level = 20;
    tutorialsDone = 3;
    StartGameScene();
    auto* popup =
        game::PopupNewCharacter::Setup()->SetCharacter(CharacterKey::Megaman);  // six videos in the shop
    popup->Show();
    EXPECT_TRUE(Up("PopupNewCharacter/Unlock"));
    EXPECT_TRUE(Up("PopupNewCharacter/LoseIt"));
    EXPECT_FALSE(Up("PopupNewCharacter/Free"));
    Ads().nextRewarded = false;
    Tap("PopupNewCharacter/Unlock");
    // A skipped video leaves the skin locked and the popup open, so the player can try again.
    EXPECT_FALSE(SkinCanvasCatalog::IsUnlocked(CharacterKey::Megaman));
    EXPECT_TRUE(Up("PopupNewCharacter"));
    Ads().nextRewarded = true;
    Tap("PopupNewCharacter/Unlock");
    // One finished video is enough here, against six in the shop, and the skin is put on at once.
    EXPECT_TRUE(SkinCanvasCatalog::IsUnlocked(CharacterKey::Megaman));
    EXPECT_EQ(GameData::CurrentCharacter(), "Megaman");
    Seconds(0.3);
    EXPECT_FALSE(Up("PopupNewCharacter"));
}

TEST_F(Shop, ALockedSkinIsPreviewedOnTheStandUntilTheWornOneIsTappedAgain) {
    level = 6;  // SpiderNoir (up to level 8) still locked
    tutorialsDone = 3;
    OpenShop();
    SkinCanvas* shop = SkinCanvas::Setup();
    game::ElementSkin* basic = CellOf(CharacterKey::BasicSpider);
    game::ElementSkin* noir = CellOf(CharacterKey::SpiderNoir);
    ASSERT_TRUE(basic && noir);
    // Tapping a locked skin does two things: it puts the model on the stand and raises a notice
    // about the lock.
    TapObject(noir->gameObject());
    EXPECT_TRUE(shop->IsPreviewing());
    EXPECT_EQ(shop->character->name, "Model_SpiderNoir");
    EXPECT_TRUE(shop->previewTag->gameObject()->activeSelf());
    // The hint is filled with 8, the level where SpiderNoir's range ends, not with the player's
    // own level 6.
    EXPECT_EQ(shop->previewHint->text, Strings::Format("shop.locked_level", 8));
    EXPECT_EQ(SkinCanvasCatalog::CurrentCharacter(), CharacterKey::BasicSpider)
        << "a preview changes nothing the player owns";
    // Waits for the notice to close before the next tap.
    Seconds(2.1);

    // Tapping the worn skin posts no change, but it does end the preview and bring its own model
    // back.
    TapObject(basic->gameObject());
    EXPECT_FALSE(shop->IsPreviewing());
    EXPECT_EQ(shop->character->name, "Model_BasicSpider");
    EXPECT_FALSE(shop->previewTag->gameObject()->activeSelf());
}

TEST_F(Shop, TheRandomVideoIsNotOfferedWhenNoSkinOfTheTabCanTakeIt) {
    level = 60;
    tutorialsDone = 3;
    OpenShop();
    for (auto k : {CharacterKey::SpiderGirl, CharacterKey::Panda})
        SkinCanvasCatalog::GetCharacterData(k).countAdsWatched = 9;
    // The counts were changed behind the open tab, so it is shown again first.
    SkinCanvas::Setup()->ShowTab(game::Rarity::Common);
    Seconds(2.0);
    Tap("SkinCanvas/RandomAd");
    // The check for a candidate has to come before the video, since afterwards the player would
    // have watched it for no credit.
    EXPECT_TRUE(Ads().rewardedShows.empty()) << "no video is taken for nothing";
    EXPECT_EQ(Notice(), Strings::Get(SkinCanvas::MORE_LEVELS));
}

TEST_F(Shop, WinningARangeOfASkinAlreadyOwnedOffersNoNewSkin) {
    level = 3;  // levels 1 and 2 won: BasicSpider's range, the skin of the first launch
    tutorialsDone = 3;
    StartGameScene();
    SkinCanvasCatalog::GetCharacterData(CharacterKey::BasicSpider).UnlockCharacter();  // as at first launch
    // Level 2 ends BasicSpider's range, where a skin not yet owned would be offered; level 1 lies
    // inside it. Ownership has to hide both the offer and the progress in either case.
    for (int won : {1, 2}) {
        game::GamePlayData data;
        data.level = won;
        game::PopupWin::Setup()->SetData(data)->Show();
        Frames(1);
        EXPECT_FALSE(Up("PopupNewCharacter")) << won;
        EXPECT_FALSE(Up("PopupWin/SkinProgress")) << "an owned skin is no \"next skin\"";
    }
}
