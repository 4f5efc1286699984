#pragma once
#include <string>
#include <vector>

namespace testing_support {

// The game's sound groups on the null audio backend, with every played group recorded in order.
// One at a time; it puts the audio manager back as it found it (no backend) when it goes.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Loads the sound groups again (after a test cleared them).
    void Reload();

    std::vector<std::string> played;
};

}  // namespace testing_support
