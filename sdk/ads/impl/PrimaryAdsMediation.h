#pragma once
#include "sdk/ads/BaseAdsMediation.h"

namespace sdk {

// The advertisement-mediation adapter: interstitials, rewarded videos, banners, medium
// rectangles; every paid impression becomes an "ad_impression" event and an attribution record.
class PrimaryAdsMediation : public BaseAdsMediation {
  public:
    using BaseAdsMediation::BaseAdsMediation;
    static constexpr const char* PLATFORM = "mediation";

  protected:
    std::string UnitId(AdFormat format) const override;
    std::string PlatformName() const override { return PLATFORM; }
    void OnPaid(const AdNetworkEvent& e) override;
};

}  // namespace sdk
