/*
 * Makes one attempt at an app-open ad and raises onAdClosed either at once, when a rule or a
 * missing ad stops it, or later from the callback handed to the hub.
 */
#include "sdk/ads/BaseShowAoaController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/analytics/BuiltinAnalytics.h"

namespace sdk {

void BaseShowAoaController::ShowIfAvailable() {
    AdsMediationController* hub = AdsMediationController::Instance();
    // The gap test is inclusive: 1999 ms since the last full-screen ad still refuses, 2000 ms
    // passes. A refusal here is not logged.
    if (!ShouldShowAoa() || AdsMediationController::IsFullscreenAdsShowing() ||
        AdsMediationController::MillisecondsFromLastFullscreenAdsShown() <= MIN_GAP_MS) {
        onAdClosed.Invoke();
        return;
    }
    if (hub && hub->IsAoaAvailable()) {
        BuiltinAnalytics::LogWillShowAoa(true, hub->LoadedAoaNetwork(), placement_);
        // The callback may run after this component is gone, so it holds a Ref and does nothing
        // when Get() gives null.
        engine::Ref<BaseShowAoaController> self(this);
        hub->ShowAoa(placement_, [self] {
            if (BaseShowAoaController* c = self.Get()) c->onAdClosed.Invoke();
        });
        return;
    }
    BuiltinAnalytics::LogWillShowAoa(false, hub ? hub->LoadedAoaNetwork() : "none", placement_);
    onAdClosed.Invoke();
}

}  // namespace sdk
