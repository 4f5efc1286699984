#pragma once
#include <cstdint>

namespace engine {

// A sound that is not a clip: samples made while it plays (a video's track). The device's audio
// thread pulls it, so MixInto must not block for long nor allocate.
class AudioStream {
  public:
    virtual ~AudioStream() = default;
    // Adds `frames` interleaved 16-bit frames of `channels` channels at `rate` Hz onto `out`.
    virtual void MixInto(int16_t* out, int frames, int channels, int rate) = 0;
};

}  // namespace engine
