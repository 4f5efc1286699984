#pragma once
#include <string>

#include "sdk/analytics/RemoteConfigValue.h"

namespace game {

// The game's remote-configuration keys with their defaults, and their getters (the fetched value,
// else the default).
class RemoteConfigManager {
  public:
    static sdk::RemoteConfigValues Defaults();
    // Hands the defaults to the SDK, which merges them with its own and fetches.
    static void Init();
    static bool IsRemoteConfigReady();

    static int GetInterstitialAdsInterval();
    static int GetInterstitialIntervalSeconds();
    static int GetInterstitialFromStartupSeconds();
    static int GetSecondsSleepShowAds();
    static bool ShouldShowInterstitialInGame();
    static bool ShouldShowInterstitialInGame(const std::string& appVersion);
    static bool IAPEnabled();
    static std::string LatestVersion();
    static float GetTimeDelayAdsInGame();
    static int GetMinimumShowInterLevel();
    static bool IsNativeAdsEnabled();
};

}  // namespace game
