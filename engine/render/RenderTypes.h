#pragma once
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// One vertex in pixels from the top-left, laid out like SDL_Vertex so a buffer goes to the GPU as is.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A backend texture (text, sprites); 0 means none.
using TextureId = uint32_t;

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

inline uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
inline uint32_t PackRgba(Rgba8 c) {
    return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | uint32_t{c.a};
}

}  // namespace engine
