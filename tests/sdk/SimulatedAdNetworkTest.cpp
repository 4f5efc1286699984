/*
 * Runs the ads hub over simulated networks whose load latency, fill and failure rates are set per
 * test. Build installs an adapter factory and then adds the SDK component, which leads to the
 * networks being created; after that a test acts through `hub` and lets time pass with frames.
 * Rates of 0 and 1 make the outcomes certain.
 */
#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "sdk/adapters/SimulatedAdNetwork.h"
#include "sdk/ads/impl/BackupAdsMediation.h"
#include "sdk/ads/impl/PrimaryAdsMediation.h"

using namespace sdktest;
using sdk::AdFormat;
using sdk::SimulatedAdNetwork;

namespace {

// The hub over the simulated networks the game runs with by default.
class SimulatedAdNetworkTest : public SdkTest {
  protected:
    void Build(SimulatedAdNetwork::Config p, SimulatedAdNetwork::Config b = {}) {
        sdk::AdsMediationController::SetAdapterFactory(
            [this, p, b](std::unique_ptr<sdk::BaseAdsMediation>& pm,
                         std::unique_ptr<sdk::BaseAdsMediation>& bm) {
                auto pn = std::make_unique<SimulatedAdNetwork>(p);
                auto bn = std::make_unique<SimulatedAdNetwork>(b);
                // The raw pointers are taken before the unique_ptrs move into the mediation
                // objects, which then own the networks. They are null until the factory runs.
                primary = pn.get();
                backup = bn.get();
                pm = std::make_unique<sdk::PrimaryAdsMediation>(std::move(pn));
                bm = std::make_unique<sdk::BackupAdsMediation>(std::move(bn));
            });
        engine::GameObject::Create("sdk")->AddComponent<sdk::HarbitonSDK>();
        hub = sdk::AdsMediationController::Instance();
    }
    sdk::AdsMediationController* hub = nullptr;
    SimulatedAdNetwork* primary = nullptr;
    SimulatedAdNetwork* backup = nullptr;
};

SimulatedAdNetwork::Config AlwaysFills() {
    SimulatedAdNetwork::Config c;
    c.name = "sim";
    c.fillRate = 1.0;
    c.loadLatency = 0.5f;
    c.rewardedSeconds = 3;
    return c;
}

}  // namespace

TEST_F(SimulatedAdNetworkTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
    Build(AlwaysFills());
    for (bool skip : {false, true}) {
        if (!skip) {  // after a close the hub has already loaded the next one
            hub->LoadRewardedAds();
            // 0.3 s is short of the 0.5 s latency; the further 0.4 s below makes 0.7 s, and the ad
            // is ready.
            rt.Seconds(0.3);
            EXPECT_FALSE(hub->IsRewardedAvailable()) << "loads take their latency";
        }
        rt.Seconds(0.4);
        ASSERT_TRUE(hub->IsRewardedAvailable());
        // Empty until the callback runs, so a missing callback is told apart from one that reports
        // false.
        std::optional<bool> earned;
        hub->ShowRewardedAds("bonus", nullptr, [&](bool e) { earned = e; });
        rt.Frames(2);
        sdk::AdOverlayState overlay = hub->CurrentOverlay();
        EXPECT_TRUE(overlay.active);
        EXPECT_EQ(overlay.format, AdFormat::Rewarded);
        EXPECT_EQ(overlay.placement, "bonus");
        if (skip) primary->CloseOverlayEarly();
        // Long enough for the 3 s ad to end by itself. The 0.2 s left over also counts towards the
        // next load, which with the 0.4 s of the next pass reaches about 0.6 s.
        rt.Seconds(3.2);
        EXPECT_FALSE(hub->CurrentOverlay().active);
        ASSERT_TRUE(earned.has_value());
        EXPECT_EQ(*earned, !skip);
    }
}

TEST_F(SimulatedAdNetworkTest, NoFillMeansLoadFailuresAndRetries) {
    SimulatedAdNetwork::Config c = AlwaysFills();
    c.fillRate = 0.0;
    SimulatedAdNetwork::Config b = c;
    Build(c, b);
    hub->LoadInterstitial();
    rt.Seconds(8);
    EXPECT_FALSE(hub->IsInterstitialAvailable());
    // A lower bound keeps the test from depending on the exact retry delays.
    EXPECT_GE(hub->InterstitialRetryAttempt(), 2);
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureRateReportsFalse) {
    SimulatedAdNetwork::Config c = AlwaysFills();
    c.displayFailureRate = 1.0;
    Build(c);
    hub->LoadInterstitial();
    rt.Seconds(1);
    std::optional<bool> shown;
    hub->ShowInterstitial("p", [&](bool s) { shown = s; });
    rt.Frames(3);
    // An empty optional is not equal to false, so this also proves that the callback ran.
    EXPECT_EQ(shown, false);
}

TEST_F(SimulatedAdNetworkTest, ConsentFormIsAnOverlayThatCloses) {
    SimulatedAdNetwork::Config b = AlwaysFills();
    b.consentRequired = true;
    Build(AlwaysFills(), b);
    bool done = false;
    hub->StartConsentProgress([&] { done = true; });
    rt.Frames(3);
    EXPECT_TRUE(hub->CurrentOverlay().consentForm);
    // The form closes without input within 1.2 s, and the callback has run by then.
    rt.Seconds(1.2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(hub->CurrentOverlay().active);
}
