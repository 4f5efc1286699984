/*
 * Maps the game's remote keys to typed getters over the shared SDK configuration. Init passes the
 * default table to the SDK, and each getter then looks its key up afresh, so a value that arrives
 * later takes effect on the next call. Keys are written out in both the table and the getters and
 * must match exactly.
 */
#include "game/ads/RemoteConfigManager.h"

#include "engine/platform/Application.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace game {
namespace {

sdk::CloudServiceManager& Rc() {
    return sdk::CloudServiceManager::Instance();
}

}  // namespace

sdk::RemoteConfigValues RemoteConfigManager::Defaults() {
    // The explicit int64_t and std::string pin each value's kind, which has to suit the typed
    // getter that reads the key, such as GetRCLongValue for whole numbers.
    return {
        {"interstitial_ads_interval", int64_t{10}},
        {"interstitial_interval_seconds", int64_t{15}},
        {"interstitial_from_startup_seconds", int64_t{30}},
        {"seconds_sleep_show_ads", int64_t{10}},
        {"show_cooldown_ads", false},
        {"not_show_cooldown_ads_for_version", std::string("0.0.5")},
        {"iap_enabled", true},
        {"latest_version", std::string("0.1.2")},
        {"time_delay_ads_in_game", 2.0},
        {"minimum_show_inter_level", int64_t{2}},
        {"native_ads_enabled", false},
    };
}

void RemoteConfigManager::Init() {
    Rc().InitializeRemoteConfig(Defaults());
}

bool RemoteConfigManager::IsRemoteConfigReady() {
    return Rc().IsRemoteConfigFetched();
}

int RemoteConfigManager::GetInterstitialAdsInterval() {
    // Narrowed from the SDK's long value, so the configured number has to fit an int.
    return static_cast<int>(Rc().GetRCLongValue("interstitial_ads_interval"));
}
int RemoteConfigManager::GetInterstitialIntervalSeconds() {
    return static_cast<int>(Rc().GetRCLongValue("interstitial_interval_seconds"));
}
int RemoteConfigManager::GetInterstitialFromStartupSeconds() {
    return static_cast<int>(Rc().GetRCLongValue("interstitial_from_startup_seconds"));
}
int RemoteConfigManager::GetSecondsSleepShowAds() {
    return static_cast<int>(Rc().GetRCLongValue("seconds_sleep_show_ads"));
}
bool RemoteConfigManager::ShouldShowInterstitialInGame() {
    return ShouldShowInterstitialInGame(engine::Application::version());
}
bool RemoteConfigManager::ShouldShowInterstitialInGame(const std::string& appVersion) {
    // The version check wins over the flag: with the default "0.0.5", that version gets false even
    // if show_cooldown_ads is true, and other versions follow the flag.
    if (Rc().GetRCStringValue("not_show_cooldown_ads_for_version") == appVersion) return false;
    return Rc().GetRCBoolValue("show_cooldown_ads");
}
bool RemoteConfigManager::IAPEnabled() {
    return Rc().GetRCBoolValue("iap_enabled");
}
std::string RemoteConfigManager::LatestVersion() {
    return Rc().GetRCStringValue("latest_version");
}
float RemoteConfigManager::GetTimeDelayAdsInGame() {
    return static_cast<float>(Rc().GetRCDoubleValue("time_delay_ads_in_game"));
}
int RemoteConfigManager::GetMinimumShowInterLevel() {
    return static_cast<int>(Rc().GetRCLongValue("minimum_show_inter_level"));
}
bool RemoteConfigManager::IsNativeAdsEnabled() {
    return Rc().GetRCBoolValue("native_ads_enabled");
}

}  // namespace game
