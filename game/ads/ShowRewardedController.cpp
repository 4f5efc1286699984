/*
 * Ties a rewarded video's result to the place it was asked from. The pre-show hook records the
 * enclosing screen and the loaded level, and the close hook compares them with the present before
 * it hands the result to the base flow. The other hooks tell the player why no video came.
 */
#include "game/ads/ShowRewardedController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdPopups.h"
#include "game/common/Strings.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/ui/BaseBox.h"

namespace game {
void ShowRewardedController::OnPreAdsShowing() {
    BaseBox* screen = GetComponentInParent<BaseBox>();
    startScreen_ = screen;
    // Kept beside the reference because an empty reference alone cannot tell "no screen at the
    // start" from "screen gone since".
    hadScreen_ = screen != nullptr;
    LevelData* level = GameController::CurrentLevel();
    startLevel_ = level;
    hadLevel_ = level != nullptr;
}

bool ShowRewardedController::StillWhereStarted() const {
    if (hadScreen_)
        if (BaseBox* screen = startScreen_.Get(); !screen || !screen->IsActive()) return false;
    return !hadLevel_ || startLevel_.Get() == GameController::CurrentLevel();
}

void ShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    sdk::BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable();
    AdPopups::Current().ShowText(Strings::Get(AdPopups::VIDEO_NOT_AVAILABLE));
}

void ShowRewardedController::InvokenOnRewardedAdsClosed(bool success) {
    // Tested before the base call, so a dropped result reaches neither the base handling nor the
    // forfeit text, even when the video was watched to its end.
    if (!StillWhereStarted()) {
        engine::Log::Info("rewarded video \"" + placement_ +
                          "\" ended after the player left its screen; its result is dropped");
        return;
    }
    sdk::BaseShowRewardedController::InvokenOnRewardedAdsClosed(success);
    if (!success) AdPopups::Current().ShowText(Strings::Get(AdPopups::REWARD_FORFEITED));
}

void ShowRewardedController::OnNoInternetConnection() {
    AdPopups::Current().ShowNoInternet();
}

}  // namespace game
