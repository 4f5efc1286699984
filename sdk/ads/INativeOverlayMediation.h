/*
 * Keeps native overlay ads in an interface apart from IAdsMediation, so a class can implement
 * either one or, like BaseAdsMediation, both.
 */
#pragma once
#include "engine/math/Color.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class INativeOverlayMediation {
  public:
    virtual ~INativeOverlayMediation() = default;
    virtual void ShowNativeOverlay(BannerPosition position, NativeOverlaySize size,
                                   engine::Color ctaBackgroundColor, engine::Color ctaTextColor) = 0;
    virtual void HideNativeOverlay() = 0;
};

}  // namespace sdk
