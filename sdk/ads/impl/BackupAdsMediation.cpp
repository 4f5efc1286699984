/*
 * Supplies what BaseAdsMediation leaves open for this network: the unit id of each format, read
 * from the app settings on each call, and the report of a paid impression to attribution.
 */
#include "sdk/ads/impl/BackupAdsMediation.h"

#include <cmath>

#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/mmp/MMPManager.h"

namespace sdk {

std::string BackupAdsMediation::UnitId(AdFormat format) const {
    const HarbitonAppSettings& s = HarbitonAppSettingsLoader::AppSettings();
    switch (format) {
        case AdFormat::Interstitial:
            return s.InterstitialId();
        case AdFormat::Rewarded:
            return s.RewardedId();
        case AdFormat::RewardedInterstitial:
            return s.RewardedInterstitialId();
        case AdFormat::AppOpen:
            return s.AppOpenId();
        case AdFormat::Banner:
            return s.BannerId();
        case AdFormat::Mrec:
            return s.MrecId();
        case AdFormat::NativeOverlay:
            return s.NativeOverlayId();
    }
    // Reached only by a value outside the listed formats. With no default case, a compiler can
    // warn when a new format is left out.
    return {};
}

// The amount is rounded to the nearest whole micro-unit, not cut off: a revenue of 0.0123456 is
// sent as 12346.
void BackupAdsMediation::OnPaid(const AdNetworkEvent& e) {
    // This network reports values in micro-units of the currency.
    MMPManager::Instance().LogBackupRevenue(std::llround(e.revenue * 1000000.0), "USD");
}

}  // namespace sdk
