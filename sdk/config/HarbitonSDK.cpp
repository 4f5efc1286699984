#include "sdk/config/HarbitonSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "sdk/adapters/AnalyticsCollector.h"
#include "sdk/adapters/HttpRemoteConfigSource.h"
#include "sdk/adapters/LocalAttributionService.h"
#include "sdk/ads/AdOverlayView.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"
#include "sdk/config/HarbitonAppSettingUtils.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/crosspromotion/CrossPromotionAdManager.h"
#include "sdk/data/HBTData.h"
#include "sdk/mmp/MMPManager.h"
#include "sdk/network/RestClient.h"
#include "sdk/update/InAppUpdateController.h"
#include "sdk/util/HBTMainThreadDispatcher.h"
#include "sdk/util/HDebug.h"
#include "sdk/util/SdkClock.h"
#include "sdk/util/SdkText.h"

namespace sdk {

void HarbitonSDK::InstallDefaultServices(const std::string& dataDir) {
    const HarbitonAppSettings& settings = HarbitonAppSettingsLoader::AppSettings();
    CloudServiceManager& cloud = CloudServiceManager::Instance();
    const std::string log = dataDir + "/analytics.jsonl";
    if (!cloud.HasService()) cloud.SetService(std::make_unique<LocalAnalyticsService>(log));
    if (!cloud.HasRemoteConfigSource())
        cloud.SetRemoteConfigSource(std::make_unique<HttpRemoteConfigSource>(
            settings.remoteConfigUrl, dataDir + "/remote_config_cache.json"));
    if (!cloud.Collector() && !settings.analyticsCollectorUrl.empty())
        cloud.SetCollector(std::make_unique<AnalyticsCollector>(settings.analyticsCollectorUrl,
                                                                LocalAttributionService::LocalDeviceId()));
    if (!MMPManager::Instance().Service())
        MMPManager::Instance().SetService(std::make_unique<LocalAttributionService>(log));
}

void HarbitonSDK::ResetState() {
    CloudServiceManager::Shutdown();
    MMPManager::Shutdown();
    CrossPromotionAdManager::Shutdown();
    AdsMediationController::ResetStatics();
    AdsMediationController::SetAdapterFactory(nullptr);
    BaseShowInterstitialController::s_lastShown = 0;
    HBTData::SetIsFirstOpen(false);
    s_isRuntimeApiLoaded = false;
    SdkClock::SetOverride(std::nullopt);
    SdkText::Reset();
}

void HarbitonSDK::Awake() {
    engine::GameObject* go = gameObject();
    go->AddComponent<HBTMainThreadDispatcher>();
    go->AddComponent<AdsMediationController>();
    go->AddComponent<AdOverlayView>();
    go->AddComponent<InAppUpdateController>();
    go->AddComponent<RestClient>();

    if (HBTData::FirstOpenDate() == HBTData::MIN_DATE_TIME) {
        HBTData::SetFirstOpenDate(SdkClock::NowUnixSeconds());
        HBTData::SetIsFirstOpen(true);
    }
    engine::DontDestroyOnLoad(go);
    HarbitonAppSettingsLoader::AppSettings().LoadCachedDynamicID();

    const int64_t last = HBTData::LastSuccessLoadDynamicID();
    if (last == HBTData::MIN_DATE_TIME || SdkClock::NowUnixSeconds() - last > DYNAMIC_ID_REFRESH_SECONDS)
        StartCoroutine(RefreshDynamicIds());
    else
        s_isRuntimeApiLoaded = true;
}

void HarbitonSDK::Update() {
    CloudServiceManager::Instance().Tick(engine::Time::realtimeSinceStartup());
}

void HarbitonSDK::OnApplicationPause(bool paused) {
    // A phone may end a backgrounded app without another frame: the batch goes out now.
    if (paused) CloudServiceManager::Instance().FlushCollector();
}

// The downloaded ids replace the second network's authored unit ids (app-open, banner,
// interstitial, rewarded, rewarded interstitial, medium rectangle, native overlay, the native and
// immersive maps, the third app-open source) for this run; the scrambled reply and its time are kept
// under "hbt_DynamicIds" and "hbt_last_success_load_dynamic_id" for the next launches. Loads of
// interstitials and rewarded videos wait for this (at most 5 s); offline the ids in force stay.
engine::Routine HarbitonSDK::RefreshDynamicIds() {
    s_isRuntimeApiLoaded = false;
    const HarbitonAppSettings& s = HarbitonAppSettingsLoader::AppSettings();
    if (s.runtimeUrlAndroid.empty() || s.runtimeCodeAndroid.empty()) {
        s_isRuntimeApiLoaded = true;  // nothing configured: the authored ids
        co_return;
    }
    if (!engine::Application::internetReachable()) {
        HDebug::LogWarning("runtime ad ids not loaded: no network; the ad unit ids in force stay");
        s_isRuntimeApiLoaded = true;
        co_return;
    }
    co_await HarbitonAppSettingUtils::LoadAndXorEncodeRuntimeDataCoroutine(s.runtimeUrlAndroid,
                                                                           s.runtimeCodeAndroid, 3);
    s_isRuntimeApiLoaded = true;
}

}  // namespace sdk
