#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("<color=yellow>WARNING: Audio: no audio device: ") + SDL_GetError() +
                     "</color>");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("<color=yellow>WARNING: Audio: cannot open the mixer: ") + Mix_GetError() +
                     "</color>");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::Load(const std::string& path) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("<color=red>Audio: cannot load " + path + ": " + Mix_GetError() + "</color>");
        return -1;
    }
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size()) - 1;
}

void SdlMixerBackend::Play(int clip, float volume, float /*pitch*/) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(chunks_.size())) return;
    Mix_Chunk* chunk = chunks_[static_cast<size_t>(clip)];
    Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_PlayChannel(-1, chunk, 0);  // no free channel: the sound is skipped
}

}  // namespace engine
