#include "game/ads/ShowRewardedController.h"

#include "game/ads/AdPopups.h"

namespace game {

void ShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    sdk::BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable();
    AdPopups::Current().ShowText(AdPopups::VIDEO_NOT_AVAILABLE);
}

void ShowRewardedController::OnNoInternetConnection() {
    AdPopups::Current().ShowNoInternet();
}

}  // namespace game
