#include "game/controllers/AudioController.h"

#include "engine/audio/AudioManager.h"
#include "game/common/GameData.h"

namespace game {

void AudioController::PlaySound(std::string_view soundName) {
    if (!GameData::SoundOn()) return;
    engine::AudioManager::PlaySound(soundName, 100);
}

bool AudioController::IsLoaded() {
    return engine::AudioManager::IsLoaded();
}

}  // namespace game
