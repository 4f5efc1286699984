#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace game {

// Spins its object at a constant rate (degrees per second of game time).
class Rotation : public engine::Component {
  public:
    engine::Vec3 eulers{0, 0, 45};
    void Update() override;
};

}  // namespace game
