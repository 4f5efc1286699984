/*
 * Decides when play and launch pass through an ad first, and makes sure the game continues either
 * way. The rules read stored values through AdsGameData, and the continuation runs at once or from
 * the show controller's event.
 */
#include "game/ads/AdPlacementRules.h"

#include <memory>

#include "game/ads/AdsGameData.h"
#include "game/ads/ShowAoaController.h"
#include "game/ads/ShowInterstitialController.h"
#include "sdk/ads/AdsMediationController.h"

namespace game {

void AdPlacementRules::BindStartPlay(ShowInterstitialController& interstitial, std::function<void()> play) {
    interstitial.onFinished.AddListener(&interstitial, std::move(play));
}

bool AdPlacementRules::StartPlay(ShowInterstitialController& interstitial,
                                 const std::function<void()>& play) {
    // Level 3 still plays at once and level 4 takes the interstitial. There `play` is not called
    // here; the listener added by BindStartPlay continues instead.
    if (AdsGameData::Current().Level() > FREE_LEVELS) {
        interstitial.Show();
        return true;
    }
    play();
    return false;
}

bool AdPlacementRules::OfferAppOpenAtLaunch() {
    return AdsGameData::Current().CountAppOpen() > 1;
}

bool AdPlacementRules::LoadingMayFinishFast() {
    sdk::AdsMediationController* hub = sdk::AdsMediationController::Instance();
    if (AdsGameData::Current().CountAppOpen() <= 1) return true;
    return hub && (hub->IsAoaAvailable() || hub->LastAoaLoadFailed());
}

void AdPlacementRules::LaunchAppOpen(ShowAoaController* aoa, std::function<void()> openGame) {
    if (!aoa || !OfferAppOpenAtLaunch()) {
        openGame();
        return;
    }
    // One-shot: the launch continues exactly once however often the controller closes later.
    auto once = std::make_shared<std::function<void()>>(std::move(openGame));
    aoa->onAdClosed.AddListener(aoa, [once] {
        if (*once) {
            auto fn = std::move(*once);
            *once = nullptr;
            // Called after the shared copy is emptied, so a further close event raised from inside
            // it finds nothing to run.
            fn();
        }
    });
    aoa->ShowIfAvailable();
}

}  // namespace game
