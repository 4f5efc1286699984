#pragma once
#include "engine/core/Routine.h"

namespace engine {
class AimIK;
class Transform;
}  // namespace engine

namespace game {

// Blends an aim solver's weight linearly over frame time, after pointing it at `target`.
class AimBlend {
  public:
    static engine::Routine Run(engine::AimIK* ik, engine::Transform* target, float weight, float duration);
};

}  // namespace game
