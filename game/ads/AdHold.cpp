/*
 * Reacts to the SDK's hold hook by ducking the sound and, during play, pausing the level's time
 * until the hook reports the release.
 */
#include "game/ads/AdHold.h"

#include "engine/audio/AudioManager.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/controllers/GameController.h"
#include "sdk/ads/AdOverlayView.h"

namespace game {
namespace {

engine::Ref<ControllerTimeScale> g_heldTime;

}  // namespace

void AdHold::Install() {
    sdk::AdOverlayView::SetHoldHook(&AdHold::OnHold);
}

void AdHold::OnHold(bool held) {
    engine::AudioManager::SetDuck(held ? DUCK_VOLUME : 1.0f);
    if (held) {
        ControllerTimeScale* time = ControllerTimeScale::Instance();
        if (time && GameController::IsPlaying()) {
            time->HoldForAd(true);
            // Remembered only when a hold was really taken, so the release goes to that same
            // controller and is skipped if none was held.
            g_heldTime = time;
        }
        return;
    }
    if (ControllerTimeScale* time = g_heldTime.Get()) time->HoldForAd(false);
    g_heldTime.Reset();
}

}  // namespace game
