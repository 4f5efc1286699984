#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A pin with optional angle limits and motor. Angles are degrees of this body's turn relative to
// the connected one, counted from their poses when linked.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float lowerAngle = 0;
    float upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 0;

    float jointAngle() const;  // degrees

  protected:
    b2Joint* Create(const Link& link) override;
};

}  // namespace engine
