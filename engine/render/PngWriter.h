#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Writes 8-bit RGBA images as PNG files.
class PngWriter {
  public:
    // `rgba` holds `height` rows of `width` pixels, `pitch` bytes apart. Logs and returns false on
    // failure, leaving no half-written file behind.
    static bool Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch);
};

}  // namespace engine
