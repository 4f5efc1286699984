/*
 * Applies the player's sound and music switches and passes requests on to the engine's audio
 * manager.
 */
#include "game/controllers/AudioController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Resources.h"
#include "game/common/GameData.h"

namespace game {

void AudioController::PlaySound(std::string_view soundName) {
    if (!GameData::SoundOn()) return;
    engine::AudioManager::PlaySound(soundName, 100);
}

bool AudioController::IsLoaded() {
    return engine::AudioManager::IsLoaded();
}

void AudioController::PlayMusic(const std::string& contentPath) {
    // Comes before the empty-path return, so a level without its own track still follows the music
    // switch.
    engine::AudioManager::SetMusicEnabled(GameData::MusicOn());
    if (contentPath.empty()) return;
    const std::string path = engine::Resources::ContentPath(contentPath);
    // A track that is already current plays on instead of starting again when a level is reloaded.
    if (path != engine::AudioManager::CurrentMusic()) engine::AudioManager::PlayMusic(path);
}

void AudioController::SetMusicOn(bool on) {
    GameData::SetMusicOn(on);
    engine::AudioManager::SetMusicEnabled(on);
}

void AudioController::DuckMusic(bool ducked) {
    engine::AudioManager::SetMusicDucked(ducked);
}

}  // namespace game
