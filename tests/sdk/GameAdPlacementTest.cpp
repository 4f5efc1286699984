#include "AdsTestEnv.h"
#include "game/ads/AdPlacementRules.h"
#include "game/ads/AdPopups.h"
#include "game/ads/AdsGameData.h"
#include "game/ads/RemoteConfigManager.h"
#include "game/ads/SDKInitializer.h"
#include "game/ads/ShowAoaController.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/ads/ShowRewardedController.h"
#include "game/ui/BaseBox.h"
#include "game/ui/CanvasController.h"

using namespace sdktest;
using sdk::AdFormat;

namespace {

struct RecordingPopups : game::AdPopups {
    std::vector<std::string> shown;
    void ShowNoInternet() override { shown.push_back("PopupNoInternet"); }
    void ShowText(const std::string& text) override { shown.push_back("PopupText:" + text); }
};

class GameAdPlacementTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        sdk::HBTData::SetIsFirstOpen(false);
        game::AdPopups::SetCurrent(&popups);
        game::RemoteConfigManager::Init();
        auto* home = engine::GameObject::Create("HomeCanvas");
        inter = home->AddComponent<game::ShowInterstitialController>();
        inter->showAdBreakPanel = false;
        game::AdPlacementRules::BindStartPlay(*inter, [this] { ++plays; });
        aoa = home->AddComponent<game::ShowAoaController>();
        rewarded = home->AddComponent<game::ShowRewardedController>();
    }
    void TearDown() override {
        game::AdPopups::SetCurrent(nullptr);
        AdsTest::TearDown();
    }
    void TapStart(int level) {
        engine::PlayerPrefs::SetInt("关卡", level);
        game::AdPlacementRules::StartPlay(*inter, [this] { ++plays; });
        rt.Frames(1);
    }
    RecordingPopups popups;
    game::ShowInterstitialController* inter = nullptr;
    game::ShowAoaController* aoa = nullptr;
    game::ShowRewardedController* rewarded = nullptr;
    int plays = 0;
};

}  // namespace

TEST_F(GameAdPlacementTest, StartAboveLevelThreeGoesThroughTheInterstitial) {
    LoadPrimary(AdFormat::Interstitial);
    TapStart(3);
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(primary->shows.empty());

    TapStart(4);
    ASSERT_EQ(primary->shows.size(), 1u);
    EXPECT_EQ(plays, 1) << "play waits for the advertisement";
    primary->Close(true);
    rt.Frames(2);
    EXPECT_EQ(plays, 2);

    LoadPrimary(AdFormat::Interstitial);
    AdvanceClockSeconds(10);
    TapStart(5);
    EXPECT_EQ(primary->shows.size(), 1u) << "10 s after the last one: no advertisement";
    EXPECT_EQ(plays, 3);
}

TEST_F(GameAdPlacementTest, OfflineInterstitialOpensTheNoNetworkPopupAndPlayContinues) {
    engine::Application::SetInternetReachableOverride(false);
    TapStart(8);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"PopupNoInternet"}));
}

TEST_F(GameAdPlacementTest, RewardedNoticesWhenNoVideoOrOffline) {
    rewarded->Show();
    EXPECT_EQ(popups.shown,
              (std::vector<std::string>{"PopupText:Video ads not available\nPlease try again"}));
    popups.shown.clear();
    LoadPrimary(AdFormat::Rewarded);
    engine::Application::SetInternetReachableOverride(false);
    rewarded->Show();
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"PopupText:Video ads not available\nPlease try again",
                                                      "PopupNoInternet"}));
    EXPECT_TRUE(primary->shows.empty());
}

TEST_F(GameAdPlacementTest, ResumeOffersAnAppOpenAdAfterMoreThanTheSleepTime) {
    hub->InitAoa();
    rt.Seconds(3.5);
    ASSERT_TRUE(hub->IsAoaAvailable());
    int closed = 0;
    aoa->onAdClosed.AddListener(aoa, [&] { ++closed; });
    // The scene's canvas controller with the threshold from remote configuration (default 10 s)
    // and the SDK's clock.
    auto* canvas = engine::GameObject::Create("CanvasController")->AddComponent<game::CanvasController>();
    canvas->aoaPauseGame = aoa;
    struct Case {
        double away;
        bool showAd;
        bool offered;
    } cases[] = {{10, false, false}, {11, true, false}, {11, false, true}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("ShowAd", c.showAd ? 1 : 0);
        const size_t before = backup->shows.size();
        canvas->OnApplicationPause(true);
        AdvanceClockSeconds(c.away);
        canvas->OnApplicationPause(false);
        EXPECT_EQ(backup->shows.size() - before, c.offered ? 1u : 0u) << c.away << " s";
        rt.Seconds(5);  // the shown ad ends; the next one loads
    }
    EXPECT_EQ(backup->shows.size(), 1u);
}

TEST_F(GameAdPlacementTest, LaunchOffersAppOpenFromTheSecondLaunch) {
    int opened = 0;
    engine::PlayerPrefs::SetInt("CountAppOpen", 1);
    EXPECT_TRUE(game::AdPlacementRules::LoadingMayFinishFast());
    game::AdPlacementRules::LaunchAppOpen(aoa, [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(backup->shows.empty());

    hub->InitAoa();
    rt.Seconds(3.5);
    engine::PlayerPrefs::SetInt("CountAppOpen", 2);
    AdvanceClockSeconds(5);
    EXPECT_TRUE(game::AdPlacementRules::LoadingMayFinishFast()) << "an app-open ad is ready";
    game::AdPlacementRules::LaunchAppOpen(aoa, [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(backup->shows.size(), 1u);
    backup->Close(true);
    rt.Frames(2);
    EXPECT_EQ(opened, 2);
}

TEST_F(GameAdPlacementTest, RemoteConfigDefaultsAndVersionRule) {
    game::RemoteConfigManager::Init();
    EXPECT_EQ(game::RemoteConfigManager::GetSecondsSleepShowAds(), 10);
    EXPECT_EQ(game::RemoteConfigManager::GetInterstitialIntervalSeconds(), 15);
    EXPECT_EQ(game::RemoteConfigManager::LatestVersion(), "0.1.2");
    EXPECT_FLOAT_EQ(game::RemoteConfigManager::GetTimeDelayAdsInGame(), 2.0f);
    EXPECT_EQ(game::RemoteConfigManager::GetMinimumShowInterLevel(), 2);
    EXPECT_FALSE(game::RemoteConfigManager::IsNativeAdsEnabled());
    EXPECT_TRUE(game::RemoteConfigManager::IAPEnabled());
    EXPECT_FALSE(game::RemoteConfigManager::IsRemoteConfigReady());
    sdk::CloudServiceManager::Instance().InitializeRemoteConfig({{"show_cooldown_ads", true}});
    EXPECT_FALSE(game::RemoteConfigManager::ShouldShowInterstitialInGame("0.0.5"));
    EXPECT_TRUE(game::RemoteConfigManager::ShouldShowInterstitialInGame("0.0.6"));
}

TEST_F(GameAdPlacementTest, InitializerBringsUpAnalyticsRemoteConfigAndAttribution) {
    sdk::CloudServiceManager::Instance().SetService(
        std::make_unique<sdk::LocalAnalyticsService>(dir + "/a.jsonl"));
    engine::GameObject::Create("Loading")->AddComponent<game::SDKInitializer>();
    rt.Frames(3);
    auto& cloud = sdk::CloudServiceManager::Instance();
    EXPECT_TRUE(cloud.IsInitialized());
    EXPECT_TRUE(cloud.IsMessagingInitialized());
    EXPECT_TRUE(cloud.IsRemoteConfigReady());
    EXPECT_TRUE(game::RemoteConfigManager::IsRemoteConfigReady());
    EXPECT_EQ(cloud.GetRCLongValue("seconds_sleep_show_ads"), 10);
}

// A video asked for from a screen reports back only while that screen is still open: a popup
// closed under the video (the player left) hears nothing when it ends; a video closed before its
// end pays nothing and says so.
TEST_F(GameAdPlacementTest, RewardedResultReachesOnlyTheScreenItWasAskedFrom) {
    struct Case {
        bool leave, watched;
        std::vector<bool> results;
        std::vector<std::string> notices;
    } cases[] = {{false, true, {true}, {}},
                 {false, false, {false}, {"PopupText:Closed early: no reward this time"}},
                 {true, true, {}, {}}};
    for (const Case& c : cases) {
        auto* screen = engine::GameObject::Create("PopupFail");
        screen->AddComponent<game::BaseBox>();
        auto* button = engine::GameObject::Create("Revive", screen->transform());
        auto* ad = button->AddComponent<game::ShowRewardedController>();
        std::vector<bool> results;
        ad->onRewardedAdsClosed.AddListener(ad, [&](bool ok) { results.push_back(ok); });
        popups.shown.clear();
        LoadPrimary(AdFormat::Rewarded);
        ad->Show();
        rt.Frames(2);
        if (c.leave) screen->SetActive(false);
        primary->Close(c.watched);
        rt.Frames(3);
        EXPECT_EQ(results, c.results) << "leave " << c.leave << " watched " << c.watched;
        EXPECT_EQ(popups.shown, c.notices);
        engine::Destroy(screen);
        rt.Frames(1);
    }
}
