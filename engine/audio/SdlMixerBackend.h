#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// The sound device through SDL_mixer. Plays on any free channel; pitch is not supported by the
// mixer and is ignored. When no device opens, or the mixer library is missing, loads and plays do
// nothing.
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
    void AttachStream(AudioStream* stream) override;
    void DetachStream(AudioStream* stream) override;
    int OutputRate() const override { return rate_; }

    // For tests only, with no backend open: opens the mixer library again from `soname` (empty:
    // the usual one), so a test can see what a machine without it does.
    static void LoadLibraryForTests(const std::string& soname);

  private:
    static void PostMix(void* self, uint8_t* stream, int bytes);
    std::vector<Mix_Chunk*> chunks_;
    std::vector<_Mix_Music*> tracks_;
    bool open_ = false;
    int rate_ = 44100, channels_ = 2;
    bool streamsUsable_ = false;  // 16-bit output: what streams are mixed in
    std::mutex streamsMutex_;     // the list, between the main thread and the audio thread
    std::vector<AudioStream*> streams_;
};

}  // namespace engine
