/*
 * Pushes a medium-rectangle request when the component is enabled and pops it when disabled. The
 * request carries the fixed position or, when screenRect is set, a point computed from that
 * rectangle.
 */
#include "sdk/ads/BaseShowHideMrecController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/data/HBTData.h"
#include "sdk/platform/PlatformUtil.h"

namespace sdk {
namespace {

constexpr int MREC_WIDTH_DP = 300;

}  // namespace

bool BaseShowHideMrecController::ShowOnEnable() const {
    return showOnEnabled && HBTData::MrecEnabled();
}

PixelPosition BaseShowHideMrecController::CustomPosition() const {
    // A scale of zero or less is replaced by 1, so the divisions below stay valid.
    const float scale = PlatformUtil::GetDeviceScale() > 0 ? PlatformUtil::GetDeviceScale() : 1.0f;
    const engine::Rect r = screenRect.value_or(engine::Rect{});
    PixelPosition p;
    // Half the ad's width is taken off after scaling, which turns the centre into a left edge.
    // With scale 2, padding 10 and a rectangle at x 100, y 200, 400 wide and 100 high, x is 300 /
    // 2 - 150 = 0 and y is 300 / 2 + 10 = 160.
    p.x = static_cast<int>((r.x + r.width * 0.5f) / scale) - MREC_WIDTH_DP / 2;
    p.y = static_cast<int>((r.y + r.height) / scale) + neighboringPadding;
    return p;
}

void BaseShowHideMrecController::OnEnable() {
    AdsMediationController* hub = AdsMediationController::Instance();
    if (!hub) return;
    // screenRect is read only here, so a rectangle set or moved later takes effect at the next
    // OnEnable.
    if (screenRect)
        hub->PushMrecAppearance(gameObject(), CustomPosition(), ShowOnEnable(), ShouldShowMrec());
    else
        hub->PushMrecAppearance(gameObject(), position, ShowOnEnable(), ShouldShowMrec());
}

void BaseShowHideMrecController::OnDisable() {
    if (AdsMediationController* hub = AdsMediationController::Instance())
        hub->PopMrecAppearance(gameObject(), ShouldShowMrec());
}

void BaseShowHideMrecController::ForceHideMrec() {
    if (AdsMediationController* hub = AdsMediationController::Instance()) hub->ClearMrecAppearance();
}

}  // namespace sdk
