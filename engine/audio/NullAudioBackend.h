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

    // Music: a readable file gets a track id; the state is kept so tests can see it.
    int LoadMusic(const std::string& path) override;
    void PlayMusic(int track, float volume) override {
        musicTrack = track;
        musicVolume = volume;
        musicPaused = false;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void PauseMusic(bool paused) override { musicPaused = paused; }
    void StopMusic() override { musicTrack = -1; }
    int musicTrack = -1;
    float musicVolume = 0;
    bool musicPaused = false;

  private:
    int clips_ = 0;
    int musicTracks_ = 0;
    int plays_ = 0;
};

}  // namespace engine
