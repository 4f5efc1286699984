/*
 * Defines the calls an ad adapter must answer for interstitials, rewarded videos, app-open ads and
 * banners. Init, load and show calls return nothing, so in this interface a caller can only poll
 * the availability queries; outcomes have to come by another route, such as BaseAdsMediation's
 * OnAdEvent.
 */
#pragma once
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

// Operations of an advertisement adapter.
class IAdsMediation {
  public:
    // Virtual so that deleting an adapter through this interface runs its own destructor.
    virtual ~IAdsMediation() = default;
    virtual void Init() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void InitRewardedAds() = 0;
    virtual bool IsRewardedAdsAvailable() const = 0;
    virtual void LoadRewardedAds() = 0;
    virtual void ShowRewardedAds(const std::string& placement) = 0;
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void InitAoa() = 0;
    virtual void LoadAoa() = 0;
    virtual bool IsAoaAvailable() const = 0;
    virtual void ShowAoa(const std::string& placement) = 0;
};

}  // namespace sdk
