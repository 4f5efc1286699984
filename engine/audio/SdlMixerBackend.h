#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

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

  private:
    std::vector<Mix_Chunk*> chunks_;
    bool open_ = false;
};

}  // namespace engine
