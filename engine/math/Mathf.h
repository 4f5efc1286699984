/*
 * Scalar float helpers for interpolation, comparison, stepping and wrapping, with angles in
 * degrees. DeltaAngle builds on WrapAngle, and PingPong on Repeat.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below that, so values near
// zero can still match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target here prevents overshoot on the last step.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Wraps an angle in degrees into [-180, 180).
inline float WrapAngle(float deg) {
    // fmod keeps the sign of its input, so negative results need the extra turn; 270 gives -90.
    float a = std::fmod(deg + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
inline float DeltaAngle(float current, float target) { return WrapAngle(target - current); }
// floor makes negatives wrap upwards: Repeat(-1, 3) is 2.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 4 and length 3, Repeat leaves 4 and the result is 2, on the way back.
    return length - std::fabs(t - length);
}

}  // namespace engine::Mathf
