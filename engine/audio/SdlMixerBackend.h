#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// The sound device through SDL_mixer. Plays on any free channel; pitch is not supported by the
// mixer and is ignored. When no device opens, loads and plays do nothing.
class SdlMixerBackend : public AudioBackend {
  public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;

    const char* Name() const override { return "sdl_mixer"; }
    bool IsOpen() const { return open_; }
    int Load(const std::string& path) override;
    void Play(int clip, float volume, float pitch) override;
    int LoadMusic(const std::string& path) override;
    void PlayMusic(int track, float volume) override;
    void SetMusicVolume(float volume) override;
    void PauseMusic(bool paused) override;
    void StopMusic() override;

  private:
    std::vector<Mix_Chunk*> chunks_;
    std::vector<_Mix_Music*> tracks_;
    bool open_ = false;
};

}  // namespace engine
