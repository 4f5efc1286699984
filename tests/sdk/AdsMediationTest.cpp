/*
 * Drives the ads controller over two scripted networks and checks retries, falling back, showing,
 * banners and consent. A test scripts the outcomes before the load or show that uses them, acts
 * through hub, steps rt so that callbacks and waits can run, and then reads hub's state and what
 * the networks recorded. Callback results are kept in an optional where "not called yet" must
 * differ from "called with false".
 */
#include "AdsTestEnv.h"

using namespace sdktest;
using sdk::AdFormat;
using sdk::AdsMediationController;
using sdk::BannerPosition;

TEST(AdsRetryDelay, BackOffTables) {
    // The mediation's wait doubles with each attempt, 2^n seconds, and stops growing at 2^5 = 32,
    // so even attempt 40 gives 32. The backup's wait is 5^n and stops at 5^3 = 125.
    const std::pair<int, double> primary[] = {{0, 1},  {1, 2},  {2, 4},  {3, 8},
                                              {4, 16}, {5, 32}, {6, 32}, {40, 32}};
    for (auto [attempt, delay] : primary)
        EXPECT_EQ(AdsMediationController::PrimaryRetryDelay(attempt), delay) << attempt;
    const std::pair<int, double> backup[] = {{1, 5}, {2, 25}, {3, 125}, {4, 125}};
    for (auto [attempt, delay] : backup)
        EXPECT_EQ(AdsMediationController::BackupRetryDelay(attempt), delay) << attempt;
}

TEST_F(AdsTest, InterstitialLoadFailuresRetryWithGrowingWaits) {
    primary->defaultFill = false;
    // The backup must fail as well, or it would fill the slot and there would be nothing left to
    // retry.
    backup->defaultFill = false;
    hub->LoadInterstitial();
    // The six waits add up to 2+4+8+16+32+32 = 94 s, so seven loads fit into 100 s.
    rt.Seconds(100);
    std::vector<double> times;
    for (auto& l : primary->loads)
        if (l.format == AdFormat::Interstitial) times.push_back(l.realtime);
    ASSERT_GE(times.size(), 7u);
    // The first wait is 2 s and not 1 s, since the attempt count is already 1 after the first
    // failure.
    const double expected[] = {2, 4, 8, 16, 32, 32};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1) << "wait " << i;
    EXPECT_GE(hub->InterstitialRetryAttempt(), 6);
}

TEST_F(AdsTest, BackupNetworkFillsWhenTheMediationFails) {
    primary->loadOutcomes[AdFormat::Interstitial] = {false};
    LoadPrimary(AdFormat::Interstitial);
    ASSERT_EQ(backup->loads.size(), 1u);
    EXPECT_TRUE(hub->IsInterstitialAvailable());
    EXPECT_EQ(hub->LoadedInterstitialNetwork(), "scripted_backup");

    std::optional<bool> finished;
    hub->ShowInterstitial("level_start", [&](bool shown) { finished = shown; });
    // The flag is up as soon as the show call returns, before a frame has run.
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    ASSERT_EQ(backup->shows.size(), 1u);
    EXPECT_TRUE(primary->shows.empty());
    rt.Frames(1);
    backup->Close(true);
    rt.Frames(2);
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    // Exact equality needs a clock that stands still between the close and this read.
    EXPECT_EQ(AdsMediationController::LastFullscreenAdsShown(), sdk::SdkClock::NowUnixMillis());
}

TEST_F(AdsTest, BackupSwitchedOffLeavesOnlyTheMediation) {
    // The switch is read from remote config, so its value has to be in place before the load
    // below.
    sdk::CloudServiceManager::Instance().InitializeRemoteConfig({{"hbt_admob_backup_enabled", false}});
    primary->loadOutcomes[AdFormat::Interstitial] = {false};
    LoadPrimary(AdFormat::Interstitial);
    EXPECT_TRUE(backup->loads.empty());
    EXPECT_FALSE(hub->IsInterstitialAvailable());
}

TEST_F(AdsTest, DisplayFailureReportsFalseAndLoadsAgain) {
    LoadPrimary(AdFormat::Interstitial);
    // Set after the load, so the ad is ready and it is the display that fails.
    primary->displayFails = true;
    std::optional<bool> finished;
    hub->ShowInterstitial("p", [&](bool shown) { finished = shown; });
    rt.Frames(2);
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    // One load came from LoadPrimary; the other was started by the controller itself after the
    // failure.
    EXPECT_EQ(primary->loads.size(), 2u);
}

TEST_F(AdsTest, RewardedReportsWhetherTheRewardWasEarned) {
    for (bool watched : {true, false}) {
        primary->fromWorkerThread = true;  // callbacks arrive off the main thread
        LoadPrimary(AdFormat::Rewarded);
        ASSERT_TRUE(hub->IsRewardedAvailable());
        std::optional<bool> result;
        std::thread::id callbackThread;
        hub->ShowRewardedAds("revive", nullptr, [&](bool earned) {
            result = earned;
            callbackThread = std::this_thread::get_id();
        });
        rt.Frames(2);
        // The argument decides whether the reward counts as earned, so the second round closes the
        // ad early and has to report false.
        primary->Close(watched);
        rt.Frames(4);
        // Shows that the network really called back from another thread; the check on
        // callbackThread shows that the controller brought the result over to the main thread.
        EXPECT_NE(primary->lastDeliveryThread, std::this_thread::get_id());
        ASSERT_TRUE(result.has_value()) << watched;
        EXPECT_EQ(*result, watched);
        EXPECT_EQ(callbackThread, std::this_thread::get_id());
        EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    }
}

TEST_F(AdsTest, ImpressionRevenueIsReportedOnce) {
    std::vector<std::string> events;
    auto& cloud = sdk::CloudServiceManager::Instance();
    // Observers are added before the service is set and started, so they see the events sent from
    // then on.
    cloud.AddSentObservers([&](const std::string& n, const sdk::AnalyticsParams&) { events.push_back(n); },
                           nullptr);
    cloud.SetService(std::make_unique<sdk::LocalAnalyticsService>(dir + "/analytics.jsonl"));
    cloud.Initialize(false);
    LoadPrimary(AdFormat::Interstitial);
    hub->ShowInterstitial("home", [](bool) {});
    rt.Frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_impression"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "inter_show_success"), 1);
    const std::string log = ReadFile(dir + "/analytics.jsonl");
    // The log is matched as text, so the order of the params counts as well as their values.
    EXPECT_NE(
        log.find(
            R"("name":"inter_show_success","params":[["ad_platform","mediation"],["placement","home"]])"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find(R"(["currency","USD"],["placement","home"])"), std::string::npos) << log;
}

TEST_F(AdsTest, BannerStackShowsTheTopOwner) {
    auto* lower = engine::GameObject::Create("lower");
    auto* upper = engine::GameObject::Create("upper");
    hub->PushBannerAppearance(lower, BannerPosition::Bottom, true, true, false);
    hub->PushBannerAppearance(upper, BannerPosition::Top, true, true, false);
    EXPECT_EQ(hub->LastBannerPosition(), BannerPosition::Top);

    // Removal goes by owner: taking out lower from beneath upper leaves the visible banner as it
    // was.
    hub->PopBannerAppearance(lower, true);
    EXPECT_TRUE(hub->IsBannerShowing());
    EXPECT_EQ(hub->LastBannerPosition(), BannerPosition::Top);

    hub->PushBannerAppearance(lower, BannerPosition::Bottom, true, true, false);
    // upper is pushed again so that it lies above lower, and popping it then has to bring lower's
    // Bottom back.
    hub->PushBannerAppearance(upper, BannerPosition::Top, true, true, false);
    hub->PopBannerAppearance(upper, true);
    EXPECT_EQ(hub->LastBannerPosition(), BannerPosition::Bottom);
    hub->ClearBannerAppearance();
    EXPECT_FALSE(hub->IsBannerShowing());
}

TEST_F(AdsTest, BackupBannerFailureFallsBackToTheMediation) {
    auto* owner = engine::GameObject::Create("hud");
    // The last argument asks for the backup network first; the stack test above passes false.
    hub->PushBannerAppearance(owner, BannerPosition::Bottom, true, true, true);
    EXPECT_EQ(hub->BannerMediation(), hub->Backup());
    backup->FailBannerLoad(AdFormat::Banner);
    rt.Frames(2);
    EXPECT_EQ(hub->BannerMediation(), hub->Primary());
    EXPECT_TRUE(primary->IsBannerShown(AdFormat::Banner));
    // Both networks are checked, because after the switch two banners must not be up at once.
    EXPECT_FALSE(backup->IsBannerShown(AdFormat::Banner));
}

TEST_F(AdsTest, AppOpenLoadsAfterRemoteConfigAndRetriesWithBackupBackOff) {
    // Used up in order: two failed loads, then one that fills.
    backup->loadOutcomes[AdFormat::AppOpen] = {false, false, true};
    hub->InitAoa();
    rt.Seconds(3.2);  // no fetch: the wait ends after 3 s
    ASSERT_EQ(backup->loads.size(), 1u);
    rt.Frames(2);
    EXPECT_TRUE(hub->LastAoaLoadFailed());
    // Covers the first backup wait of 5 s, as the step below covers the second of 25 s. Running
    // just 0.2 s over lets exactly one more load start each time.
    rt.Seconds(5.2);
    EXPECT_EQ(backup->loads.size(), 2u);
    rt.Seconds(25.2);
    ASSERT_EQ(backup->loads.size(), 3u);
    EXPECT_TRUE(hub->IsAoaAvailable());
    EXPECT_FALSE(hub->LastAoaLoadFailed());
    EXPECT_EQ(hub->LoadedAoaNetwork(), "scripted_backup");
}

TEST_F(AdsTest, ConsentFormRunsOnceAndIsRemembered) {
    int finished = 0;
    hub->StartConsentProgress([&] { ++finished; });
    rt.Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(backup->consentForms, 1);
    EXPECT_TRUE(sdk::HBTData::PopupConsentShowed());
    hub->StartConsentProgress([&] { ++finished; });
    // No frame runs between the second call and this check, so a remembered consent has to call
    // back at once.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(backup->consentForms, 1);
}
