/*
 * Turns linear progress into eased progress: Evaluate picks a closed formula by ease and computes
 * it from t alone, keeping no state between calls. The In forms start slowly, the Out forms mirror
 * them, and the InOut forms fit one of each into the two halves, meeting at 0.5. Back and Elastic
 * leave the range 0 to 1 on the way, so callers must cope with values outside it.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Four parabolas of the same steepness, each shifted so that neighbours meet at 1. The first
// reaches 1 at t = 1 / 2.75; the second bottoms out at 0.75 when t = 1.5 / 2.75 and is back at 1
// when t = 2 / 2.75. Changing one offset alone opens a jump between the pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float b, float e) {
    return std::pow(b, e);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    constexpr float PI = Mathf::PI;
    constexpr float s = BACK_OVERSHOOT;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::Curve:  // a curve ease without a curve behaves like the default
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The second half is the first one turned about (0.5, 0.5): t = 0.25 gives 0.125 and t
            // = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 2) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - Pow(1.0f - t, 3);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 3) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - Pow(1.0f - t, 4);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * Pow(t, 4) : 1.0f - Pow(-2.0f * t + 2.0f, 4) * 0.5f;
        case Ease::InQuint:
            return Pow(t, 5);
        case Ease::OutQuint:
            return 1.0f - Pow(1.0f - t, 5);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * Pow(t, 5) : 1.0f - Pow(-2.0f * t + 2.0f, 5) * 0.5f;
        case Ease::InExpo:
            // The power never reaches 0 (it is 2^-10, about 0.001, at t = 0), so the end point is
            // forced; the other expo forms do the same.
            return t <= 0.0f ? 0.0f : Pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * Pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * Pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // fmax keeps the square root real when t lies slightly outside [0, 1].
            return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                            : (std::sqrt(std::fmax(0.0f, 1.0f - Pow(-2.0f * t + 2.0f, 2))) + 1.0f) * 0.5f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            // The decaying sine is still slightly off its rest value at the far end, so both ends
            // are pinned exactly.
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            constexpr float p = ELASTIC_PERIOD;
            constexpr float q = p / 4.0f;  // amplitude 1: the phase shift is a quarter period
            if (ease == Ease::InElastic) {
                float u = t - 1.0f;
                return -Pow(2.0f, 10.0f * u) * std::sin((u - q) * 2.0f * PI / p);
            }
            if (ease == Ease::OutElastic)
                return Pow(2.0f, -10.0f * t) * std::sin((t - q) * 2.0f * PI / p) + 1.0f;
            constexpr float p2 = p * 1.5f;  // the in-out form stretches the period
            constexpr float q2 = p2 / 4.0f;
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * Pow(2.0f, 10.0f * u) * std::sin((u - q2) * 2.0f * PI / p2);
            return Pow(2.0f, -10.0f * u) * std::sin((u - q2) * 2.0f * PI / p2) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // Negative while t < s / (s + 1), about 0.63, with a dip of roughly -0.1 near t =
            // 0.42: this is the pull back before the move.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Both halves run OutBounce over a doubled t: at t = 0.25 it gives 0.765625 for 0.5,
            // so the result is (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

}  // namespace engine
