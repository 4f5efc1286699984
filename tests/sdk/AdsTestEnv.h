/*
 * Builds the fixture for the ads tests: SetUp installs a factory that puts two scripted networks
 * behind the real adapters, then creates the SDK root so the controller starts on them. The
 * factory has to be set before the SDK component is added, or the controller would start without
 * the scripted networks. Tests act through hub, and script or inspect through primary and backup.
 */
#pragma once
#include "ScriptedAdNetwork.h"
#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "sdk/ads/impl/BackupAdsMediation.h"
#include "sdk/ads/impl/PrimaryAdsMediation.h"

namespace sdktest {

// The SDK root with the two adapters over scripted networks.
class AdsTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        sdk::AdsMediationController::SetAdapterFactory(
            [this](std::unique_ptr<sdk::BaseAdsMediation>& p, std::unique_ptr<sdk::BaseAdsMediation>& b) {
                auto pn = std::make_unique<ScriptedAdNetwork>("scripted_mediation");
                auto bn = std::make_unique<ScriptedAdNetwork>("scripted_backup");
                // Taken before the moves below, which leave pn and bn empty. The adapters own the
                // networks, so these raw pointers are good only while the adapters live.
                primary = pn.get();
                backup = bn.get();
                p = std::make_unique<sdk::PrimaryAdsMediation>(std::move(pn));
                b = std::make_unique<sdk::BackupAdsMediation>(std::move(bn));
            });
        root = engine::GameObject::Create("HarbitonSDK");
        root->AddComponent<sdk::HarbitonSDK>();
        hub = sdk::AdsMediationController::Instance();
        rt.Frames(1);
    }
    // Loads and reports a full-screen ad of `format` on the mediation network.
    void LoadPrimary(sdk::AdFormat format) {
        // Any format other than Interstitial loads a rewarded ad.
        if (format == sdk::AdFormat::Interstitial)
            hub->LoadInterstitial();
        else
            hub->LoadRewardedAds();
        // Lets the result of the load reach the controller before the test goes on.
        rt.Frames(2);
    }

    engine::GameObject* root = nullptr;
    sdk::AdsMediationController* hub = nullptr;
    ScriptedAdNetwork* primary = nullptr;
    ScriptedAdNetwork* backup = nullptr;
};

}  // namespace sdktest
