#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// No device: checks that each clip is a readable PCM WAV file and counts plays. Used headless.
class NullAudioBackend : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    int Load(const std::string& path) override;
    void Play(int clip, float volume, float pitch) override;

    int Plays() const { return plays_; }

  private:
    int clips_ = 0;
    int plays_ = 0;
};

}  // namespace engine
