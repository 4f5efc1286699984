#pragma once
#include <string>

namespace engine {

class AudioStream;

// Where clips are decoded and mixed. Clip ids are the backend's own, 0 and up.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // -1 (with a logged reason) when the file cannot be used.
    virtual int Load(const std::string& path) = 0;
    // volume 0..1; pitch 1 = as recorded.
    virtual void Play(int clip, float volume, float pitch) = 0;

    // One looping music track at a time (streamed where the device allows). -1 when unusable.
    virtual int LoadMusic(const std::string& /*path*/) { return -1; }
    virtual void PlayMusic(int /*track*/, float /*volume*/) {}
    virtual void SetMusicVolume(float /*volume*/) {}
    virtual void PauseMusic(bool /*paused*/) {}
    virtual void StopMusic() {}

    // Streams mixed over everything else until detached; after DetachStream returns the audio
    // thread no longer touches the stream. A device without streams ignores them.
    virtual void AttachStream(AudioStream* /*stream*/) {}
    virtual void DetachStream(AudioStream* /*stream*/) {}
    // The output's sample rate: streams are made at it.
    virtual int OutputRate() const { return 44100; }
};

}  // namespace engine
