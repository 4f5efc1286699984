/*
 * Turns the SDK's advertising moments into named events and passes them to two services. The
 * public methods choose an event name and its parameters, and Send does the forwarding: first to
 * CloudServiceManager, which holds events back until its service is ready, then, if a token name
 * was given, to MMPManager. The attribution side gets the token alone, without parameters. Nothing
 * is stored here, so an event can be logged at any moment without setting this class up first.
 */
#include "sdk/analytics/BuiltinAnalytics.h"

#include "engine/platform/Application.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/mmp/MMPManager.h"

namespace sdk {
namespace {

// Booleans travel as the capitalised texts "True" and "False", not as JSON booleans. Reports that
// filter on has_ads, has_internet or success depend on this spelling.
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// A null tokenName means the event has no attribution counterpart and stays in analytics.
// Otherwise tokenName is the key under which the app settings are asked for the token, so it has
// to match the settings and not merely the event name.
void BuiltinAnalytics::Send(const std::string& name, const AnalyticsParams& params, const char* tokenName) {
    CloudServiceManager::Instance().LogEvent(name, params);
    if (tokenName)
        MMPManager::Instance().LogEvent(HarbitonAppSettingsLoader::AppSettings().AttributionToken(tokenName));
}

// Builds the parameters shared by the "will show" events. Reachability is sampled at the moment of
// the call, so has_internet describes the attempt to show the ad, even if the event is queued and
// delivered later.
AnalyticsParams BuiltinAnalytics::WillShow(bool hasAds, const std::string& network,
                                           const std::string& placement, const AnalyticsParams& extras) {
    AnalyticsParams p{{"has_ads", TrueFalse(hasAds)},
                      {"network", network},
                      {"placement", placement},
                      {"has_internet", TrueFalse(engine::Application::internetReachable())}};
    // Extras go after the four fixed entries and nothing is merged: an extra called "placement"
    // would give a second entry with that key.
    p.insert(p.end(), extras.begin(), extras.end());
    return p;
}

void BuiltinAnalytics::LogWillShowInterstitialAds(bool hasAds, const std::string& network,
                                                  const std::string& placement,
                                                  const AnalyticsParams& extras) {
    Send("will_show_interstitial", WillShow(hasAds, network, placement, extras), "will_show_interstitial");
}
void BuiltinAnalytics::LogWillShowRewardedAds(bool hasAds, const std::string& network,
                                              const std::string& placement, const AnalyticsParams& extras) {
    Send("will_show_rewarded", WillShow(hasAds, network, placement, extras), "will_show_rewarded");
}
// Unlike the interstitial and rewarded variants, this one takes no extras and reports to analytics
// alone.
void BuiltinAnalytics::LogWillShowAoa(bool hasAds, const std::string& network, const std::string& placement) {
    Send("will_show_aoa", WillShow(hasAds, network, placement, {}), nullptr);
}

void BuiltinAnalytics::LogAOAShowSuccess(const AnalyticsParams& p) {
    Send("aoa_show_success", p, "aoa_show_success");
}
void BuiltinAnalytics::LogBannerShowSuccess(const AnalyticsParams& p) {
    Send("banner_show_success", p, "banner_show_success");
}
// The event and token name use the short form "collap_banner", as does the click event below.
void BuiltinAnalytics::LogCollapsibleBannerShowSuccess(const AnalyticsParams& p) {
    Send("collap_banner_show_success", p, "collap_banner_show_success");
}
void BuiltinAnalytics::LogMrecShowSuccess(const AnalyticsParams& p) {
    Send("mrec_show_success", p, "mrec_show_success");
}
void BuiltinAnalytics::LogInterShowSuccess(const AnalyticsParams& p) {
    Send("inter_show_success", p, "inter_show_success");
}
void BuiltinAnalytics::LogRewardedShowSuccess(const AnalyticsParams& p) {
    Send("rewarded_show_success", p, "rewarded_show_success");
}
void BuiltinAnalytics::LogRewardedInterShowSuccess(const AnalyticsParams& p) {
    Send("rewarded_inter_show_success", p, nullptr);  // its attribution token is empty
}
void BuiltinAnalytics::LogNativeShowSuccess(const AnalyticsParams& p) {
    Send("native_show_success", p, "native_show_success");
}
void BuiltinAnalytics::LogNativeOverlayShowSuccess(const AnalyticsParams& p) {
    Send("native_overlay_show_success", p, "native_overlay_show_success");
}
// Takes plain strings, placement first, while ShowSuccessParams wants the platform first. Both are
// strings, so the compiler would not notice if the two were exchanged.
void BuiltinAnalytics::LogImmersiveShowSuccess(const std::string& placement, const std::string& platform) {
    Send("immersive_show_success", ShowSuccessParams(platform, placement), nullptr);
}

// Click events carry no parameters; the event name alone tells which ad format was clicked.
void BuiltinAnalytics::LogAoaClick() {
    Send("aoa_click", {}, "aoa_click");
}
void BuiltinAnalytics::LogNativeClick() {
    Send("native_click", {}, "native_click");
}
void BuiltinAnalytics::LogNativeOverlayClick() {
    Send("native_overlay_click", {}, "native_overlay_click");
}
void BuiltinAnalytics::LogInterClick() {
    Send("inter_click", {}, "inter_click");
}
void BuiltinAnalytics::LogRewardedClick() {
    Send("rewarded_click", {}, "rewarded_click");
}
void BuiltinAnalytics::LogRewardedInterClick() {
    Send("rewarded_inter_click", {}, "rewarded_inter_click");
}
void BuiltinAnalytics::LogBannerClick() {
    Send("banner_click", {}, "banner_click");
}
void BuiltinAnalytics::LogCollapBannerClick() {
    Send("collap_banner_click", {}, "collap_banner_click");
}
void BuiltinAnalytics::LogMrecClick() {
    Send("mrec_click", {}, "mrec_click");
}

// Reports both outcomes under one name: a failed load is sent as success = "False" and is not left
// out.
void BuiltinAnalytics::LogDynamicIdLoadFinished(bool success) {
    Send("load_dynamic_id_finished", {{"success", TrueFalse(success)}}, nullptr);
}

}  // namespace sdk
