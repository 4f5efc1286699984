/*
 * A silent device that still checks files: loading reads just the leading bytes to tell the
 * container and hands out ids counting up from 0, while plays are only counted.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

int NullAudioBackend::Load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Log::Error("Audio: cannot open " + path);
        return -1;
    }
    char header[12] = {};
    const size_t n = std::fread(header, 1, sizeof(header), f);
    std::fclose(f);
    // A WAV file starts with RIFF, then a four-byte size that is not checked, then WAVE at offset
    // 8. A file under 12 bytes fails on the count alone.
    if (n < sizeof(header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        Log::Error("Audio: " + path + " is not a WAV file");
        return -1;
    }
    return clips_++;
}

void NullAudioBackend::Play(int clip, float /*volume*/, float /*pitch*/) {
    // Ids that were never handed out are not counted.
    if (clip >= 0 && clip < clips_) ++plays_;
}

int NullAudioBackend::LoadMusic(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Log::Error("Audio: cannot open music " + path);
        return -1;
    }
    char header[4] = {};
    const size_t n = std::fread(header, 1, sizeof(header), f);
    std::fclose(f);
    if (n < sizeof(header) || std::memcmp(header, "OggS", 4) != 0) {
        Log::Error("Audio: " + path + " is not an Ogg file");
        return -1;
    }
    return musicTracks_++;
}

}  // namespace engine
