#pragma once
#include <cstdint>

namespace engine {

// Shapes of a tween's progress over its duration. `Unset` means "the facility's default" (OutQuad
// for tweens, Linear for sequences).
enum class Ease : uint8_t {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Curve,  // driven by an AnimationCurve given with SetEase(curve)
};

// What happens when a looping tween reaches its end.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // each loop continues from where the last one ended
};

enum class RotateMode : uint8_t {
    Shortest,   // the shorter way round to the target orientation
    FullTurns,  // interpolate the Euler angles as given, so 0 -> 720 spins twice
};

}  // namespace engine
