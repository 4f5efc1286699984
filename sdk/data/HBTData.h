#pragma once
#include <cstdint>
#include <limits>
#include <string>

namespace sdk {

// The SDK's stored flags and dates ("hbt_" keys in the preference store) and its remote
// configuration values. Date-times are Unix seconds; MIN_DATE_TIME stands for "never".
class HBTData {
  public:
    static constexpr int64_t MIN_DATE_TIME = std::numeric_limits<int64_t>::min();

    static constexpr const char* KEY_ELIGIBLE_TO_SHOW_ADS = "hbt_eligible_to_show_ads";
    static constexpr const char* KEY_CONSENT_POPUP_SHOWED = "hbt_consent_popup_showed";
    static constexpr const char* KEY_FIRST_OPEN_DATE = "hbt_first_open_date";
    static constexpr const char* KEY_USER_DENIED_NOTIFICATION = "hbt_is_user_denied_notification_permission";
    static constexpr const char* KEY_LAST_SUCCESS_LOAD_DYNAMIC_ID = "hbt_last_success_load_dynamic_id";
    static constexpr const char* KEY_RUNTIME_DYNAMIC_IDS = "hbt_DynamicIds";

    static bool EligibleToShowAds();
    static void SetEligibleToShowAds(bool v);
    static bool PopupConsentShowed();
    static void SetPopupConsentShowed(bool v);
    static int64_t FirstOpenDate();
    static void SetFirstOpenDate(int64_t unixSeconds);
    static bool IsUserDeniedNotificationPermission();
    static void SetIsUserDeniedNotificationPermission(bool v);
    static int64_t LastSuccessLoadDynamicID();
    static void SetLastSuccessLoadDynamicID(int64_t unixSeconds);
    static std::string RuntimeDynamicIDs();
    static void SetRuntimeDynamicIDs(const std::string& scrambled);

    // True for the whole run in which the first-open date was recorded.
    static bool IsFirstOpen() { return isFirstOpen_; }
    static void SetIsFirstOpen(bool v) { isFirstOpen_ = v; }

    // "YYYY-MM-DD HH:MM:SS" in local time, and back (MIN_DATE_TIME when it does not parse).
    static std::string FormatDateTime(int64_t unixSeconds);
    static int64_t ParseDateTime(const std::string& text);

    // Remote configuration.
    static bool CollapsibleBannerEnabled();
    static bool CollapsibleBannerFallbackEnabled();
    static bool MrecEnabled();
    static int64_t CollapsibleBannerInterval();
    static std::string LatestVersion();
    static int64_t EnableCollapsibleBannerFromDay();
    static bool NativeAdsEnabled();
    static bool CollapsibleBannerExpandOnRefreshEnabled();
    static int64_t CollapsibleBannerAutoRefreshInterval();
    static bool BackupAoaEnabled();
    static bool ThirdSourceAoaEnabled() { return false; }
    static bool BackupFullscreenEnabled();
    static int64_t InterstitialIntervalInSeconds();
    static int64_t InterstitialDelayAtFirstOpenInSeconds();
    static int64_t BackupInterstitialEcpm();
    static int64_t BackupRewardedEcpm();
    static int64_t NativeOverlayRefreshInterval();

  private:
    static inline bool isFirstOpen_ = false;
};

}  // namespace sdk
