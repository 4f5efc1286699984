/*
 * Ties a banner request to the component's enabled state: OnEnable pushes an appearance under its
 * game object and OnDisable pops it with the same object. ShowOnEnable relies on the sibling that
 * Awake looked up. Without a hub these calls do nothing.
 */
#include "sdk/ads/BaseShowHideBannerController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/BaseShowHideMrecController.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/SdkClock.h"

namespace sdk {

void BaseShowHideBannerController::Awake() {
    showHideMrecController_ = GetComponent<BaseShowHideMrecController>();
}

bool BaseShowHideBannerController::CollapsibleWanted() const {
    if (!showCollapsible) return false;
    const int64_t first = HBTData::FirstOpenDate();
    // Whole days since first open, rounded down: 172,799 seconds give 1 and 172,800 give 2. A
    // first-open date equal to MIN_DATE_TIME counts as day 0, so only a threshold of 0 or less
    // then allows a collapsible banner.
    const int64_t days = first == HBTData::MIN_DATE_TIME ? 0 : (SdkClock::NowUnixSeconds() - first) / 86400;
    return days >= HBTData::EnableCollapsibleBannerFromDay();
}

// A medium rectangle on the same screen takes the banner's place.
bool BaseShowHideBannerController::ShowOnEnable() const {
    if (showHideMrecController_ && showHideMrecController_->showOnEnabled && HBTData::MrecEnabled())
        return false;
    return showOnEnabled;
}

void BaseShowHideBannerController::OnEnable() {
    // The push is made even when ShowOnEnable() is false; the hub receives that answer as a flag.
    if (AdsMediationController* hub = AdsMediationController::Instance())
        hub->PushBannerAppearance(gameObject(), position, ShowOnEnable(), ShouldShowBanner(),
                                  CollapsibleWanted());
}

void BaseShowHideBannerController::OnDisable() {
    if (AdsMediationController* hub = AdsMediationController::Instance())
        hub->PopBannerAppearance(gameObject(), ShouldShowBanner());
}

void BaseShowHideBannerController::ForceHideBanner() {
    if (AdsMediationController* hub = AdsMediationController::Instance()) hub->ClearBannerAppearance();
}

}  // namespace sdk
