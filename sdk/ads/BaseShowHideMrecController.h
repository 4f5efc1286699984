#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

// Shows a medium rectangle while enabled (when "mrec_enabled"), at a position or next to a
// screen rectangle of its own.
class BaseShowHideMrecController : public engine::Component {
  public:
    bool showOnEnabled = true;
    BannerPosition position = BannerPosition::Center;
    int neighboringPadding = 10;
    // The widget's rectangle in screen pixels (origin top-left), when it has one.
    std::optional<engine::Rect> screenRect;

    virtual bool ShouldShowMrec() const = 0;
    bool ShowOnEnable() const;
    void ForceHideMrec();
    // Where a medium rectangle next to `screenRect` goes, in device-independent pixels: centred
    // under the rectangle, `neighboringPadding` below it.
    PixelPosition CustomPosition() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sdk
