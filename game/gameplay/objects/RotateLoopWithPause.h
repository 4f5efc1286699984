#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace game {

// Swings its object between two orientations for ever, resting between swings.
class RotateLoopWithPause : public engine::Component {
  public:
    float rotationSpeed = 1;
    float pauseDuration = 1;
    engine::Vec3 angleStart{-90, -90, 0}, angleEnd{0, -90, 0};
    engine::Quat fromRotation, toRotation;

    void Start() override;

  private:
    engine::Routine Loop();
    engine::Routine Swing(engine::Quat from, engine::Quat to);
};

}  // namespace game
