/*
 * Runs one rewarded-video request. Show ends early when there is no internet or no loaded ad;
 * otherwise it runs OnPreAdsShowing, raises onRewardedAdsStart and leaves the outcome to the two
 * callbacks given to the hub. Each path logs a will-show event.
 */
#include "sdk/ads/BaseShowRewardedController.h"

#include "engine/platform/Application.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/analytics/BuiltinAnalytics.h"

namespace sdk {

void BaseShowRewardedController::Show() {
    AdsMediationController* hub = AdsMediationController::Instance();
    const bool available = hub && hub->IsRewardedAvailable();
    const std::string network = hub ? hub->LoadedRewardedNetwork() : "none";
    // Connectivity is tested before availability, so a loaded ad is still refused while offline.
    // The event logged here keeps the real availability, which can be true although nothing is
    // shown.
    if (!engine::Application::internetReachable()) {
        InvokeOnRewardedAdsNotAvailable();
        BuiltinAnalytics::LogWillShowRewardedAds(available, network, placement_,
                                                 GetWillShowRewardedAdsExtrasParameters());
        OnNoInternetConnection();
        return;
    }
    if (!available) {
        BuiltinAnalytics::LogWillShowRewardedAds(false, network, placement_,
                                                 GetWillShowRewardedAdsExtrasParameters());
        InvokeOnRewardedAdsNotAvailable();
        return;
    }
    OnPreAdsShowing();
    onRewardedAdsStart.Invoke();
    BuiltinAnalytics::LogWillShowRewardedAds(true, network, placement_,
                                             GetWillShowRewardedAdsExtrasParameters());
    // Both callbacks share this Ref and may run long after Show returns; when the component is
    // gone they do nothing.
    engine::Ref<BaseShowRewardedController> self(this);
    hub->ShowRewardedAds(
        placement_,
        [self] {
            if (BaseShowRewardedController* c = self.Get()) c->InvokeOnRewardedAdsFailedToShow();
        },
        [self](bool success) {
            if (BaseShowRewardedController* c = self.Get()) {
                // Listeners hear the result before the subclass's OnPostAdsShowing runs.
                c->InvokenOnRewardedAdsClosed(success);
                c->OnPostAdsShowing();
            }
        });
}

}  // namespace sdk
