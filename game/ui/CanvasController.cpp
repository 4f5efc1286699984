/*
 * Notes the time when the application pauses and, on resume, measures the absence and may offer
 * the app-open ad.
 */
#include "game/ui/CanvasController.h"

#include "game/ads/RemoteConfigManager.h"
#include "game/common/GameData.h"
#include "game/ui/AppOpenAd.h"
#include "sdk/util/SdkClock.h"

namespace game {

CanvasController::CanvasController()
    : secondsSleepShowAds([] { return RemoteConfigManager::GetSecondsSleepShowAds(); }),
      clock([] { return kit::DateTime::FromSeconds(sdk::SdkClock::NowUnixSeconds()); }) {}

void CanvasController::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseGame = clock();
        return;
    }
    const int64_t away = clock().TotalSeconds() - startPauseGame.TotalSeconds();
    // The threshold itself is not enough: with 30 configured, 30 seconds away shows nothing.
    if (away <= secondsSleepShowAds() || GameData::ShowAd()) return;
    // An empty reference or a component without the AppOpenAd interface gives null here.
    if (auto* ad = dynamic_cast<AppOpenAd*>(aoaPauseGame.Get())) ad->ShowIfAvailable();
}

}  // namespace game
