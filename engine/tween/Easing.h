#pragma once
#include "engine/tween/Ease.h"

namespace engine {

// The standard ease equations over normalised time t in [0, 1] (0 -> 0, 1 -> 1).
class Easing {
  public:
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    static constexpr float ELASTIC_PERIOD = 0.3f;

    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
