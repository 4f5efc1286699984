#pragma once
#include <map>
#include <string>

namespace sdk {

using AdUnitDictionary = std::map<std::string, std::string>;

// Per-app SDK configuration, read from content/settings/HarbitonAppSettings.json. Secrets live
// only here and are never written to the log.
class HarbitonAppSettings {
  public:
    // Secrets and runtime data.
    std::string AndroidAppSecret, IOSAppSecret;
    std::string runtimeUrlAndroid, runtimeUrlIOS;
    std::string runtimeCodeAndroid, runtimeCodeIOS;

    // Attribution: app token and one token per advertising event, by event name
    // ("will_show_interstitial", "aoa_show_success", "banner_click", …).
    std::string attributionAppToken;
    std::map<std::string, std::string> attributionEventTokens;
    std::string attributionDevKey, attributionStoreAppId;

    // Second advertisement network, authored ids.
    std::string backupAppId, backupAppOpenId, backupBannerId, backupInterstitialId, backupRewardedId,
        backupRewardedInterstitialId, backupMrecId, backupNativeOverlayId, thirdSourceAppOpenId;
    AdUnitDictionary backupNativeIds, backupImmersiveIds;

    // Dynamic overrides, filled from the runtime-data endpoint.
    std::string dynamicAppOpenId, dynamicBannerId, dynamicInterstitialId, dynamicRewardedId,
        dynamicRewardedInterstitialId, dynamicMrecId, dynamicNativeOverlayId, dynamicThirdSourceAppOpenId;
    AdUnitDictionary dynamicNativeIds, dynamicImmersiveIds;

    // Primary mediation.
    std::string primarySdkKey, primaryBannerId, primaryInterstitialId, primaryRewardedId, primaryMrecId;

    // Service addresses (empty: the embedded offline default is used).
    std::string crossPromotionHost, remoteConfigUrl, analyticsCollectorUrl;

    // Unit ids of the second network: the dynamic id when one was downloaded, else the authored one.
    std::string AppOpenId() const { return Pick(dynamicAppOpenId, backupAppOpenId); }
    std::string BannerId() const { return Pick(dynamicBannerId, backupBannerId); }
    std::string InterstitialId() const { return Pick(dynamicInterstitialId, backupInterstitialId); }
    std::string RewardedId() const { return Pick(dynamicRewardedId, backupRewardedId); }
    std::string RewardedInterstitialId() const {
        return Pick(dynamicRewardedInterstitialId, backupRewardedInterstitialId);
    }
    std::string MrecId() const { return Pick(dynamicMrecId, backupMrecId); }
    std::string NativeOverlayId() const { return Pick(dynamicNativeOverlayId, backupNativeOverlayId); }
    std::string ThirdSourceAppOpenId() const {
        return Pick(dynamicThirdSourceAppOpenId, thirdSourceAppOpenId);
    }
    std::string NativeId(const std::string& placement) const;
    std::string ImmersiveId(const std::string& placement) const;
    std::string AttributionToken(const std::string& eventName) const;

    // Copies the ids of a runtime-data reply into the dynamic fields. False (ids unchanged) when the
    // text is not the expected JSON.
    bool ParseAdSettings(const std::string& json);
    // Applies the last cached download, if any.
    void LoadCachedDynamicID();

    // Reads the settings file; missing fields stay empty. False with a logged error naming the file
    // and field on a malformed file.
    bool LoadFromFile(const std::string& path);

  private:
    static std::string Pick(const std::string& dyn, const std::string& authored) {
        return dyn.empty() ? authored : dyn;
    }
};

}  // namespace sdk
