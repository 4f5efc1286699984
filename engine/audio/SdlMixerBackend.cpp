#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

namespace engine {

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("WARNING: Audio: no audio device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("WARNING: Audio: cannot open the mixer: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    Mix_Init(MIX_INIT_OGG);
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
        rate_ = rate;
        channels_ = channels;
        streamsUsable_ = format == AUDIO_S16SYS;
    }
    Mix_SetPostMix(&SdlMixerBackend::PostMix, this);
}

void SdlMixerBackend::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlMixerBackend*>(self);
    if (!b->streamsUsable_) return;
    std::lock_guard lock(b->streamsMutex_);
    const int frames = bytes / (2 * b->channels_);
    for (AudioStream* s : b->streams_)
        s->MixInto(reinterpret_cast<int16_t*>(stream), frames, b->channels_, b->rate_);
}

void SdlMixerBackend::AttachStream(AudioStream* stream) {
    std::lock_guard lock(streamsMutex_);
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

void SdlMixerBackend::DetachStream(AudioStream* stream) {
    std::lock_guard lock(streamsMutex_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    for (Mix_Music* m : tracks_) Mix_FreeMusic(m);
    Mix_Quit();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::Load(const std::string& path) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("Audio: cannot load " + path + ": " + Mix_GetError());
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

int SdlMixerBackend::LoadMusic(const std::string& path) {
    if (!open_) return -1;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        Log::Error("Audio: cannot load music " + path + ": " + Mix_GetError());
        return -1;
    }
    tracks_.push_back(m);
    return static_cast<int>(tracks_.size()) - 1;
}

void SdlMixerBackend::PlayMusic(int track, float volume) {
    if (!open_ || track < 0 || track >= static_cast<int>(tracks_.size())) return;
    SetMusicVolume(volume);
    Mix_PlayMusic(tracks_[static_cast<size_t>(track)], -1);
}

void SdlMixerBackend::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlMixerBackend::PauseMusic(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void SdlMixerBackend::StopMusic() {
    if (open_) Mix_HaltMusic();
}

}  // namespace engine
