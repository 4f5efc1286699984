#include "sdk/ads/BaseShowAoaController.h"

#include "sdk/ads/AdsMediationController.h"
#include "sdk/analytics/BuiltinAnalytics.h"

namespace sdk {

void BaseShowAoaController::ShowIfAvailable() {
    AdsMediationController* hub = AdsMediationController::Instance();
    if (!ShouldShowAoa() || AdsMediationController::IsFullscreenAdsShowing() ||
        AdsMediationController::MillisecondsFromLastFullscreenAdsShown() <= MIN_GAP_MS) {
        _onAdClosed.Invoke();
        return;
    }
    if (hub && hub->IsAoaAvailable()) {
        BuiltinAnalytics::LogWillShowAoa(true, hub->LoadedAoaNetwork(), _placement);
        engine::Ref<BaseShowAoaController> self(this);
        hub->ShowAoa(_placement, [self] {
            if (BaseShowAoaController* c = self.Get()) c->_onAdClosed.Invoke();
        });
        return;
    }
    BuiltinAnalytics::LogWillShowAoa(false, hub ? hub->LoadedAoaNetwork() : "none", _placement);
    _onAdClosed.Invoke();
}

}  // namespace sdk
