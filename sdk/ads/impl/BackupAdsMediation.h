#pragma once
#include "sdk/ads/BaseAdsMediation.h"

namespace sdk {

// The second network: app-open ads, collapsible banners, medium rectangles, native overlays and
// backup full-screen ads. Its unit ids may be replaced by downloaded ones.
class BackupAdsMediation : public BaseAdsMediation {
  public:
    using BaseAdsMediation::BaseAdsMediation;
    static constexpr const char* PLATFORM = "backup";

  protected:
    std::string UnitId(AdFormat format) const override;
    std::string PlatformName() const override { return PLATFORM; }
    void OnPaid(const AdNetworkEvent& e) override;
};

}  // namespace sdk
