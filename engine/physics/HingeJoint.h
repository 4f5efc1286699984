#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A pin with optional angle limits (degrees, relative to the pose when linked) and motor.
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
