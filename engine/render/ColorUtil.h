#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/Color.h"

namespace engine::ColorUtil {

// 0xRRGGBB (opaque), the form palettes are usually written in.
constexpr Color Rgb(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}
// Scales the colour channels, keeping alpha: the shading of an object's sides.
constexpr Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}
constexpr Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); `fallback` for anything else.
Color FromHex(std::string_view hex, Color fallback = Color::White());

}  // namespace engine::ColorUtil
