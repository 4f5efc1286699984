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
    bool _showOnEnabled = true;
    BannerPosition _position = BannerPosition::Center;
    int _neighboringPadding = 10;
    // The widget's rectangle in screen pixels (origin top-left), when it has one.
    std::optional<engine::Rect> _screenRect;

    virtual bool ShouldShowMrec() const = 0;
    bool ShowOnEnable() const;
    void ForceHideMrec();
    // Where a medium rectangle next to `_screenRect` goes, in device-independent pixels: centred
    // under the rectangle, `_neighboringPadding` below it.
    PixelPosition CustomPosition() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sdk
