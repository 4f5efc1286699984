#include "game/ui/CanvasController.h"

#include "game/common/GameData.h"
#include "game/ui/AppOpenAd.h"

namespace game {

void CanvasController::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseGame = clock();
        return;
    }
    const int64_t away = clock().TotalSeconds() - startPauseGame.TotalSeconds();
    if (away <= secondsSleepShowAds() || GameData::ShowAd()) return;
    if (auto* ad = dynamic_cast<AppOpenAd*>(aoaPauseGame.Get())) ad->ShowIfAvailable();
}

}  // namespace game
