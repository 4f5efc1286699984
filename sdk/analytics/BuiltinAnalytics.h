/*
 * Offers one static method per advertising event, so that callers need not know event names or
 * token keys. An ad is typically reported first by a "will show" method, then by a show-success
 * method whose parameters come from ShowSuccessParams, and then by a click method. All of them end
 * in the private Send, and no object is ever needed.
 */
#pragma once
#include <string>

#include "sdk/analytics/AnalyticsParam.h"

namespace sdk {

// The SDK's own advertising events: each goes to the analytics service and, for most, as an
// event token to the attribution service (tokens from the app settings, by event name).
class BuiltinAnalytics {
  public:
    // hasAds tells whether an ad was available; the event is sent in either case, so missed
    // chances are counted too.
    static void LogWillShowInterstitialAds(bool hasAds, const std::string& network,
                                           const std::string& placement, const AnalyticsParams& extras = {});
    static void LogWillShowRewardedAds(bool hasAds, const std::string& network, const std::string& placement,
                                       const AnalyticsParams& extras = {});
    static void LogWillShowAoa(bool hasAds, const std::string& network, const std::string& placement);

    // Show success: parameters "ad_platform" and "placement".
    static void LogAOAShowSuccess(const AnalyticsParams& p);
    static void LogBannerShowSuccess(const AnalyticsParams& p);
    static void LogCollapsibleBannerShowSuccess(const AnalyticsParams& p);
    static void LogMrecShowSuccess(const AnalyticsParams& p);
    static void LogInterShowSuccess(const AnalyticsParams& p);
    static void LogRewardedShowSuccess(const AnalyticsParams& p);
    static void LogRewardedInterShowSuccess(const AnalyticsParams& p);
    static void LogNativeShowSuccess(const AnalyticsParams& p);
    static void LogNativeOverlayShowSuccess(const AnalyticsParams& p);
    // Builds its own parameters, unlike the other show-success methods, which expect a finished
    // list.
    static void LogImmersiveShowSuccess(const std::string& placement, const std::string& platform);

    static void LogAoaClick();
    static void LogNativeClick();
    static void LogNativeOverlayClick();
    static void LogInterClick();
    static void LogRewardedClick();
    static void LogRewardedInterClick();
    static void LogBannerClick();
    static void LogCollapBannerClick();
    static void LogMrecClick();

    static void LogDynamicIdLoadFinished(bool success);

    // Use this to build the argument of the show-success methods, so that the keys and their order
    // are the same for every format.
    static AnalyticsParams ShowSuccessParams(const std::string& platform, const std::string& placement) {
        return {{"ad_platform", platform}, {"placement", placement}};
    }

  private:
    // tokenName may be null, which limits the event to the analytics service.
    static void Send(const std::string& name, const AnalyticsParams& params, const char* tokenName);
    static AnalyticsParams WillShow(bool hasAds, const std::string& network, const std::string& placement,
                                    const AnalyticsParams& extras);
};

}  // namespace sdk
