/*
 * Supplies the unit ids of this adapter and turns each paid report into an Impression for
 * AdRevenueLogger, which passes it on to analytics and attribution.
 */
#include "sdk/ads/impl/PrimaryAdsMediation.h"

#include "sdk/analytics/AdRevenueLogger.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"

namespace sdk {

std::string PrimaryAdsMediation::UnitId(AdFormat format) const {
    const HarbitonAppSettings& s = HarbitonAppSettingsLoader::AppSettings();
    switch (format) {
        case AdFormat::Interstitial:
            return s.primaryInterstitialId;
        case AdFormat::Rewarded:
            return s.primaryRewardedId;
        case AdFormat::Banner:
            return s.primaryBannerId;
        case AdFormat::Mrec:
            return s.primaryMrecId;
        // App-open, rewarded-interstitial and native overlay formats have no id here and get an
        // empty string.
        default:
            return {};
    }
}

void PrimaryAdsMediation::OnPaid(const AdNetworkEvent& e) {
    AdRevenueLogger::Impression i;
    i.platform = PLATFORM;
    i.source = e.network;
    // The id in the report wins, and the configured one fills in only when it is empty. The
    // placement below follows the same rule, falling back to the adapter's current placement for
    // that format.
    i.unitName = e.unitId.empty() ? UnitId(e.format) : e.unitId;
    i.format = AdFormatName(e.format);
    i.value = e.revenue;
    i.placement = e.placement.empty() ? Placement(e.format) : e.placement;
    AdRevenueLogger::LogAdsRevenueEvent(i);
}

}  // namespace sdk
