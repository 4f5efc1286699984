/*
 * Exercises the speed booster's button in a started game scene through its three looks: charges
 * left, cooling down, and a video offer when no charge remains. Build wires the button by hand
 * from the seeded charge count, Click triggers it, and ExpectLook compares the whole look in one
 * go. A scripted video replaces the real one, so the test decides when it closes and with what
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/BoosterSpeed.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "support/GameFixture.h"

using game::BoosterSpeed;
using game::BoosterType;
using game::GameData;

namespace {

// Show only counts the request; nothing is reported until the test calls Finish, which lets a test
// look at the state while the video is open.
struct ScriptedRewarded : BoosterSpeed::Rewarded {
    int shows = 0;
    void Show() override { ++shows; }
    void Finish(bool success) {
        if (onClosed) onClosed(success);
    }
};

class Booster : public testing_support::GameFixture {
  protected:
    void Seed() override {
        GameData::SetLevel(5);
        GameData::SetCountTutorialFinish(3);
        GameData::SetTotalBoosterSpeed(charges);
    }
    // A test that wants another charge count must set it before this call. The object stays
    // inactive until every part is assigned, so the booster is first enabled with all its
    // references in place.
    void Build() {
        StartGameScene();
        root = engine::GameObject::Create("BoosterSpeed");
        root->SetActive(false);  // wire it up like an authored button, then show it
        booster = root->AddComponent<BoosterSpeed>();
        booster->btn = root->AddComponent<engine::Button>();
        auto image = [&](const char* name) {
            return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Image>();
        };
        booster->fill = image("Fill");
        booster->iconAd = image("IconAd");
        booster->mask = image("Mask");
        booster->numberText =
            engine::GameObject::Create("Number", root->transform())->AddComponent<engine::Text>();
        booster->rewarded = &video;
        root->SetActive(true);
        Frames(1);
    }
    // The two flags say whether the ad icon and the mask are active. For the fill, green means
    // exactly {0, 1, 0, 1}, and false means white.
    struct Look {
        BoosterType type;
        bool icon, mask;
        const char* text;
        bool green;
    };
    void ExpectLook(const Look& l) {
        EXPECT_EQ(booster->type, l.type);
        EXPECT_EQ(booster->iconAd->gameObject()->activeSelf(), l.icon);
        EXPECT_EQ(booster->mask->gameObject()->activeSelf(), l.mask);
        EXPECT_EQ(booster->numberText->text, l.text);
        const engine::Color c = booster->fill->color;
        EXPECT_EQ(c, l.green ? (engine::Color{0, 1, 0, 1}) : engine::Color::White());
    }
    // Calls the button directly, so no canvas or pointer input is needed.
    void Click() { booster->btn->Click(); }

    int charges = 3;
    engine::GameObject* root = nullptr;
    BoosterSpeed* booster = nullptr;
    ScriptedRewarded video;
};

}  // namespace

TEST_F(Booster, ShowsTheAmountThenCoolsDownForTwentySecondsOfGameTime) {
    Build();
    ExpectLook({BoosterType::Amount, false, false, "3", false});
    Click();
    // The charge is spent at the click, not at the end of the cooldown, so the look below already
    // shows "2".
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 2);
    EXPECT_TRUE(game::GameController::Instance()->IsBoosterRunning());
    ExpectLook({BoosterType::Cooldown, false, true, "2", true});
    EXPECT_FLOAT_EQ(booster->fill->fillAmount(), 1);

    // Half of the 20 seconds; the fill runs down from 1 to 0, and the tolerance of 0.02 equals 0.4
    // s.
    Seconds(10);
    EXPECT_NEAR(booster->fill->fillAmount(), 0.5f, 0.02f);
    Click();  // nothing while cooling down
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 2);

    engine::Time::SetTimeScale(0.5f);  // game time: the rest takes twice as long
    // The 10 s of game time left take 20 s at half scale. After 19.8 s the cooldown still runs;
    // 0.4 s more carries it past the end.
    Seconds(19.8);
    EXPECT_EQ(booster->type, BoosterType::Cooldown);
    Seconds(0.4);
    // The time scale is static, so it is set back to normal.
    engine::Time::SetTimeScale(1);
    ExpectLook({BoosterType::Amount, false, false, "2", false});
    EXPECT_FLOAT_EQ(booster->fill->fillAmount(), 1);
}

TEST_F(Booster, NoChargeOffersTwoForARewardedVideo) {
    charges = 0;
    Build();
    ExpectLook({BoosterType::Ad, true, false, "+2", false});
    Click();
    EXPECT_EQ(video.shows, 1);
    EXPECT_FALSE(game::GameController::Instance()->IsBoosterRunning());
    // A video closed without success grants nothing and leaves the offer standing; only the
    // second, successful close adds two charges.
    video.Finish(false);
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 0);
    ExpectLook({BoosterType::Ad, true, false, "+2", false});
    video.Finish(true);
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 2);
    ExpectLook({BoosterType::Amount, false, false, "2", false});
}

TEST_F(Booster, TheLastChargeLeadsToTheAdLookAfterTheCooldown) {
    charges = 1;
    Build();
    Click();
    // With no charge left the cooldown look still comes first; the offer waits until the 20
    // seconds are over.
    ExpectLook({BoosterType::Cooldown, false, true, "0", true});
    Seconds(20.1);
    ExpectLook({BoosterType::Ad, true, false, "+2", false});
}

TEST_F(Booster, HidingTheButtonStopsTheCooldownAndShowingItClearsIt) {
    Build();
    Click();
    Seconds(2);
    root->SetActive(false);
    // No frame runs after showing the button again, so its look is rebuilt from the stored total
    // while it is being enabled.
    root->SetActive(true);
    ExpectLook({BoosterType::Amount, false, false, "2", false});
    // Runs well past the point where the stopped cooldown would have ended.
    Seconds(25);
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 2) << "the stopped routine spends nothing more";
    EXPECT_EQ(booster->type, BoosterType::Amount);
}

namespace {
// The empty overrides only make the class concrete. Show counts, and the test raises the closed
// event itself.
struct ScriptedShowController : sdk::BaseShowRewardedController {
    int shows = 0;
    void Show() override { ++shows; }

  protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override {}
};
}  // namespace

TEST_F(Booster, TheShowControllerDrivesTheRewardThroughTheInterface) {
    charges = 0;
    Build();
    auto* controller = engine::GameObject::Create("Rewarded")->AddComponent<ScriptedShowController>();
    BoosterSpeed::ShowControllerRewarded adapter(controller);
    booster->rewarded = &adapter;
    Click();
    EXPECT_EQ(controller->shows, 1);
    controller->onRewardedAdsClosed.Invoke(true);
    EXPECT_EQ(GameData::TotalBoosterSpeed(), 2);
    EXPECT_EQ(booster->type, BoosterType::Amount);
    // The adapter is a local that dies with this test body while the booster lives on, so the
    // booster must not keep pointing to it.
    booster->rewarded = nullptr;
}
