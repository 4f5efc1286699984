/*
 * Tests the controllers that show interstitial, rewarded, app open and banner ads, over networks
 * the test drives by hand. SetUp puts recording controllers on one object; their overrides and
 * listeners append to one log, so a test checks the order of steps by comparing that list. A
 * full-screen ad goes through three stages: loading makes it available, Show passes it to the
 * network, and Close followed by a few frames brings back the result. Moving the SDK clock decides
 * the interval checks.
 */
#include "AdsTestEnv.h"
#include "sdk/ads/BaseShowAoaController.h"
#include "sdk/ads/BaseShowHideBannerController.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "sdk/ads/HBTAdBreakPanel.h"
#include "sdk/ads/InternalHideMrecController.h"

using namespace sdktest;
using sdk::AdFormat;
using sdk::AdsMediationController;

namespace {

// Records the order of the overridable steps.
struct RecordingInterstitial : sdk::BaseShowInterstitialController {
    std::vector<std::string>* log = nullptr;
    void OnPreAdsShowing() override { log->push_back("pre"); }
    void OnPostAdsShowing() override { log->push_back("post"); }
    void OnCannotShowAd() override { log->push_back("cannot"); }
};

struct RecordingRewarded : sdk::BaseShowRewardedController {
    std::vector<std::string>* log = nullptr;
    void OnPreAdsShowing() override { log->push_back("pre"); }
    void OnPostAdsShowing() override { log->push_back("post"); }
    void OnNoInternetConnection() override { log->push_back("offline"); }
};

struct Aoa : sdk::BaseShowAoaController {
    bool ShouldShowAoa() const override { return true; }
};

struct Banner : sdk::BaseShowHideBannerController {
    bool ShouldShowBanner() const override { return true; }
};

class ShowControllersTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        sdk::HBTData::SetIsFirstOpen(false);  // the root recorded a first open; these tests start later
        auto* go = engine::GameObject::Create("screen");
        inter = go->AddComponent<RecordingInterstitial>();
        inter->log = &log;
        // The notice would delay the show by more than half a second, while ShowInterstitialToEnd
        // expects the network to be asked within one frame.
        inter->showAdBreakPanel = false;
        inter->onFinished.AddListener(inter, [this] { log.push_back("finished"); });
        rewarded = go->AddComponent<RecordingRewarded>();
        rewarded->log = &log;
        rewarded->onRewardedAdsNotAvailable.AddListener(rewarded, [this] { log.push_back("not_available"); });
        rewarded->onRewardedAdsStart.AddListener(rewarded, [this] { log.push_back("start"); });
        rewarded->onRewardedAdsClosed.AddListener(rewarded, 
            [this](bool r) { log.push_back(r ? "closed:1" : "closed:0"); });
        aoa = go->AddComponent<Aoa>();
        aoa->onAdClosed.AddListener(aoa, [this] { log.push_back("aoa_closed"); });
    }
    // Shows one interstitial to the end; returns whether the network was asked to show.
    bool ShowInterstitialToEnd() {
        // A higher count after Show means the controller let the ad through. After a refusal the
        // loaded ad can still be there, so the next call loads only if none is available.
        const size_t before = primary->shows.size();
        if (!hub->IsInterstitialAvailable()) LoadPrimary(AdFormat::Interstitial);
        inter->Show();
        rt.Frames(1);
        if (primary->shows.size() == before) return false;
        primary->Close(true);
        rt.Frames(2);
        return true;
    }
    std::vector<std::string> log;
    RecordingInterstitial* inter = nullptr;
    RecordingRewarded* rewarded = nullptr;
    Aoa* aoa = nullptr;
};

}  // namespace

TEST_F(ShowControllersTest, InterstitialIntervalCountsFromTheLastCompletedOne) {
    ASSERT_TRUE(ShowInterstitialToEnd());
    EXPECT_EQ(sdk::BaseShowInterstitialController::s_lastShown, sdk::SdkClock::NowUnixSeconds());
    log.clear();
    // The interval is 15 s and includes its end: a show 14 s after the last ad is refused, and at
    // 14 + 1 = 15 s it is allowed.
    AdvanceClockSeconds(14);
    EXPECT_FALSE(ShowInterstitialToEnd());
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "cannot"}));
    AdvanceClockSeconds(1);
    EXPECT_TRUE(ShowInterstitialToEnd());
}

TEST_F(ShowControllersTest, FirstRunWaitsForTheFirstOpenDelay) {
    sdk::HBTData::SetIsFirstOpen(true);
    sdk::HBTData::SetFirstOpenDate(sdk::SdkClock::NowUnixSeconds());
    // The first-open delay is 60 s: refused at 59, allowed at 59 + 1 = 60.
    AdvanceClockSeconds(59);
    EXPECT_FALSE(inter->ShouldShowInterstitial());
    AdvanceClockSeconds(1);
    EXPECT_TRUE(inter->ShouldShowInterstitial());
    sdk::HBTData::SetIsFirstOpen(false);
    sdk::HBTData::SetFirstOpenDate(sdk::SdkClock::NowUnixSeconds());
    EXPECT_TRUE(inter->ShouldShowInterstitial()) << "the delay applies to the first run only";
}

TEST_F(ShowControllersTest, FailedDisplayKeepsTheIntervalAndReportsCannotShowFirst) {
    LoadPrimary(AdFormat::Interstitial);
    primary->displayFails = true;
    inter->Show();
    rt.Frames(2);
    EXPECT_EQ(sdk::BaseShowInterstitialController::s_lastShown, 0);
    // A refused show logs "finished" before "cannot"; a failed display logs them the other way
    // round, between "pre" and "post". The zero in s_lastShown shows that the failure did not
    // start a new interval.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "cannot", "finished", "post"}));
}

TEST_F(ShowControllersTest, NothingLoadedFinishesAtOnce) {
    inter->Show();
    // No frame has run, so both entries were logged from inside Show.
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "cannot"}));
    EXPECT_TRUE(primary->shows.empty());
}

TEST_F(ShowControllersTest, AdBreakNoticeShowsForAShortWhileFirst) {
    inter->showAdBreakPanel = true;
    LoadPrimary(AdFormat::Interstitial);
    inter->Show();
    EXPECT_TRUE(sdk::HBTAdBreakPanel::IsShown());
    // The notice ends between 0.6 and 0.8 s: at the first check the network has not been asked
    // yet, and by the second the panel is gone and the ad is shown.
    rt.Seconds(0.6);
    EXPECT_TRUE(primary->shows.empty());
    rt.Seconds(0.2);
    EXPECT_EQ(primary->shows.size(), 1u);
    EXPECT_FALSE(sdk::HBTAdBreakPanel::IsShown());
}

TEST_F(ShowControllersTest, RewardedFlows) {
    struct Case {
        const char* name;
        bool online, loaded;
        std::vector<std::string> expected;
    } cases[] = {
        {"no video", true, false, {"not_available"}},
        {"offline", false, true, {"not_available", "offline"}},
        {"watched", true, true, {"pre", "start", "closed:1", "post"}},
    };
    for (auto& c : cases) {
        log.clear();
        engine::Application::SetInternetReachableOverride(c.online);
        // The offline case loads an ad it does not show, so the next case may find one ready and
        // need not load again.
        if (c.loaded && !hub->IsRewardedAvailable()) LoadPrimary(AdFormat::Rewarded);
        const size_t shows = primary->shows.size();
        rewarded->Show();
        rt.Frames(1);
        if (primary->shows.size() > shows) {
            primary->Close(true);
            rt.Frames(3);
        }
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(ShowControllersTest, AppOpenSkippedRightAfterAFullScreenAd) {
    hub->InitAoa();
    rt.Seconds(3.5);
    ASSERT_TRUE(hub->IsAoaAvailable());
    ASSERT_TRUE(ShowInterstitialToEnd());
    log.clear();
    // After 1.5 s the app open ad is skipped and reports closed at once; at 1.5 + 1.0 = 2.5 s it
    // shows. The required gap lies between these two.
    AdvanceClockSeconds(1.5);
    aoa->ShowIfAvailable();
    EXPECT_EQ(log, (std::vector<std::string>{"aoa_closed"}));
    AdvanceClockSeconds(1.0);
    aoa->ShowIfAvailable();
    EXPECT_TRUE(log.size() == 1u) << "shown: closes later";
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    // The app open ad is shown by the backup network, so the close has to go through it.
    backup->Close(true);
    rt.Frames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
}

TEST_F(ShowControllersTest, BannerGivesWayToAMediumRectangleOnTheSameScreen) {
    auto* go = engine::GameObject::Create("home");
    // Inactive while the components are added, so both exist when SetActive(true) enables them and
    // the banner can give way to the rectangle.
    go->SetActive(false);
    go->AddComponent<sdk::InternalHideMrecController>();
    auto* banner = go->AddComponent<Banner>();
    go->SetActive(true);
    EXPECT_FALSE(banner->ShowOnEnable());
    EXPECT_FALSE(hub->IsBannerShowing());
    EXPECT_TRUE(hub->IsMrecShowing());
    go->SetActive(false);
    EXPECT_FALSE(hub->IsMrecShowing());

    auto* hud = engine::GameObject::Create("hud");
    // This object is already active, so adding the component enables it and shows the banner right
    // away.
    hud->AddComponent<Banner>();
    EXPECT_TRUE(hub->IsBannerShowing());
    hud->SetActive(false);
    EXPECT_FALSE(hub->IsBannerShowing());
}
