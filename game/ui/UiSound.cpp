/*
 * Sends sounds and readiness checks to the installed player, or to AudioController; a player
 * without a check counts as ready.
 */
#include "game/ui/UiSound.h"

#include "game/controllers/AudioController.h"

namespace game {

void UiSound::Play(const char* soundName) {
    if (s_player)
        s_player(soundName);
    else
        AudioController::PlaySound(soundName);
}

bool UiSound::IsReady() {
    if (s_player) return !s_ready || s_ready();
    return AudioController::IsLoaded();
}

}  // namespace game
