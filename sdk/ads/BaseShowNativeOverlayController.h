#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

// Shows a native overlay ad while enabled.
class BaseShowNativeOverlayController : public engine::Component {
  public:
    bool showOnEnabled = true;
    BannerPosition position = BannerPosition::Bottom;
    NativeOverlaySize size = NativeOverlaySize::Small;
    engine::Color ctaBackgroundColor{1, 1, 1, 1};
    engine::Color ctaTextColor{1, 1, 1, 1};

    // Expected height in pixels: 100 (small) or 400 (medium) device-independent pixels.
    float EstimatedHeight() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sdk
