/*
 * Gives typed access to two stores. Flags, dates and ids go through PlayerPrefs and are read
 * afresh on each call, with a fallback for a flag or date that is missing; the remote values at
 * the end come from CloudServiceManager, under key texts that must stay exactly as they are there.
 * Neither kind is cached here, so a value can change between two calls.
 */
#include "sdk/data/HBTData.h"

#include <charconv>
#include <ctime>

#include "engine/platform/PlayerPrefs.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace sdk {
namespace {

using engine::PlayerPrefs;

// Just a stored 1 counts as true, another number is false, and def applies when the key is absent.
bool GetBool(const char* key, bool def) {
    return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1;
}
void SetBool(const char* key, bool v) {
    PlayerPrefs::SetInt(key, v ? 1 : 0);
}
CloudServiceManager& Rc() {
    return CloudServiceManager::Instance();
}

}  // namespace

bool HBTData::EligibleToShowAds() {
    return GetBool(KEY_ELIGIBLE_TO_SHOW_ADS, true);
}
void HBTData::SetEligibleToShowAds(bool v) {
    SetBool(KEY_ELIGIBLE_TO_SHOW_ADS, v);
}
bool HBTData::PopupConsentShowed() {
    return GetBool(KEY_CONSENT_POPUP_SHOWED, false);
}
void HBTData::SetPopupConsentShowed(bool v) {
    SetBool(KEY_CONSENT_POPUP_SHOWED, v);
}
bool HBTData::IsUserDeniedNotificationPermission() {
    return GetBool(KEY_USER_DENIED_NOTIFICATION, false);
}
void HBTData::SetIsUserDeniedNotificationPermission(bool v) {
    SetBool(KEY_USER_DENIED_NOTIFICATION, v);
}

int64_t HBTData::FirstOpenDate() {
    const std::string text = PlayerPrefs::GetString(KEY_FIRST_OPEN_DATE);
    int64_t v = 0;
    // The whole text must be one number in range: "1700000000" is taken, while "1700000000x" stops
    // early and gives MIN_DATE_TIME, as do empty text and a value too large for 64 bits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return MIN_DATE_TIME;
    return v;
}

void HBTData::SetFirstOpenDate(int64_t unixSeconds) {
    PlayerPrefs::SetString(KEY_FIRST_OPEN_DATE, std::to_string(unixSeconds));
}

// Unlike the first-open date, which is kept as a plain number, this one is local-time text, so
// reading and writing must both go through the date-time helpers below.
int64_t HBTData::LastSuccessLoadDynamicID() {
    return ParseDateTime(PlayerPrefs::GetString(KEY_LAST_SUCCESS_LOAD_DYNAMIC_ID));
}

void HBTData::SetLastSuccessLoadDynamicID(int64_t unixSeconds) {
    PlayerPrefs::SetString(KEY_LAST_SUCCESS_LOAD_DYNAMIC_ID, FormatDateTime(unixSeconds));
}

std::string HBTData::RuntimeDynamicIDs() {
    return PlayerPrefs::GetString(KEY_RUNTIME_DYNAMIC_IDS);
}
// The text is stored exactly as given; coding and decoding it are up to the caller.
void HBTData::SetRuntimeDynamicIDs(const std::string& scrambled) {
    PlayerPrefs::SetString(KEY_RUNTIME_DYNAMIC_IDS, scrambled);
}

std::string HBTData::FormatDateTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

int64_t HBTData::ParseDateTime(const std::string& text) {
    if (text.empty()) return MIN_DATE_TIME;
    std::tm local{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local);
    if (!end || *end != '\0') return MIN_DATE_TIME;
    // Left at 0 this would mean standard time and put summer times an hour off; -1 lets mktime
    // work out daylight saving for that date.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

// From here on values are passed on as received, with no range check or default added, so callers
// must cope with whatever number arrives.
bool HBTData::CollapsibleBannerEnabled() {
    return Rc().GetRCBoolValue("collapsible_banner_enabled");
}
bool HBTData::CollapsibleBannerFallbackEnabled() {
    return Rc().GetRCBoolValue("collapsible_banner_fallback_enabled");
}
bool HBTData::MrecEnabled() {
    return Rc().GetRCBoolValue("mrec_enabled");
}
int64_t HBTData::CollapsibleBannerInterval() {
    return Rc().GetRCLongValue("hbt_collapsible_banner_interval");
}
std::string HBTData::LatestVersion() {
    return Rc().GetRCStringValue("hbt_latest_version");
}
int64_t HBTData::EnableCollapsibleBannerFromDay() {
    return Rc().GetRCLongValue("enable_collapsible_banner_from_day");
}
bool HBTData::NativeAdsEnabled() {
    return Rc().GetRCBoolValue("hbt_native_ads_enabled");
}
bool HBTData::CollapsibleBannerExpandOnRefreshEnabled() {
    return Rc().GetRCBoolValue("collapsible_banner_expand_on_refresh_enabled");
}
int64_t HBTData::CollapsibleBannerAutoRefreshInterval() {
    return Rc().GetRCLongValue("collapsible_banner_auto_refresh_interval");
}
// The keys of the backup getters do not follow the method names, so renaming a method must leave
// its key text alone.
bool HBTData::BackupAoaEnabled() {
    return Rc().GetRCBoolValue("hbt_admob_aoa_enabled");
}
bool HBTData::BackupFullscreenEnabled() {
    return Rc().GetRCBoolValue("hbt_admob_backup_enabled");
}
int64_t HBTData::InterstitialIntervalInSeconds() {
    return Rc().GetRCLongValue("hbt_interstitial_interval_in_seconds");
}
int64_t HBTData::InterstitialDelayAtFirstOpenInSeconds() {
    return Rc().GetRCLongValue("hbt_interstitial_delay_at_first_open_in_seconds");
}
int64_t HBTData::BackupInterstitialEcpm() {
    return Rc().GetRCLongValue("hbt_android_admob_interstitial_ecpm");
}
int64_t HBTData::BackupRewardedEcpm() {
    return Rc().GetRCLongValue("hbt_android_admob_rewarded_ecpm");
}
int64_t HBTData::NativeOverlayRefreshInterval() {
    return Rc().GetRCLongValue("hbt_native_overlay_refresh_interval");
}

}  // namespace sdk
