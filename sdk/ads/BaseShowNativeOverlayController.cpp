/*
 * Pushes a native overlay request under this game object on enable and pops it on disable.
 * Position, size and colours are read at the push, so later changes to them wait for the next
 * OnEnable.
 */
#include "sdk/ads/BaseShowNativeOverlayController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/platform/PlatformUtil.h"

namespace sdk {

float BaseShowNativeOverlayController::EstimatedHeight() const {
    // At a device scale of 2.5 a small overlay gives 250 pixels and the other size 1000.
    return (size == NativeOverlaySize::Small ? 100.0f : 400.0f) * PlatformUtil::GetDeviceScale();
}

void BaseShowNativeOverlayController::OnEnable() {
    if (AdsMediationController* hub = AdsMediationController::Instance())
        hub->PushNativeOverlayAppearance(gameObject(), position, size, ctaBackgroundColor, ctaTextColor,
                                         showOnEnabled);
}

void BaseShowNativeOverlayController::OnDisable() {
    if (AdsMediationController* hub = AdsMediationController::Instance())
        hub->PopNativeOverlayAppearance(gameObject());
}

}  // namespace sdk
