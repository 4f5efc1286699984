/*
 * Handles an interstitial that could not be shown; while the network is reachable it stays silent.
 */
#include "game/ads/ShowInterstitialController.h"

#include "engine/platform/Application.h"
#include "game/ads/AdPopups.h"

namespace game {

void ShowInterstitialController::OnCannotShowAd() {
    if (!engine::Application::internetReachable()) AdPopups::Current().ShowNoInternet();
}

}  // namespace game
