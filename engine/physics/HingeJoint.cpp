#include "engine/physics/HingeJoint.h"

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"

namespace engine {

b2Joint* HingeJoint::Create(const Link& link) {
    // Box2D measures body B against body A: B is this object's body, so the angle and its limits
    // are this body's turn relative to the connected one.
    b2RevoluteJointDef def;
    def.bodyA = link.bodyB;
    def.bodyB = link.bodyA;
    def.localAnchorA.Set(link.localB.x, link.localB.y);
    def.localAnchorB.Set(link.localA.x, link.localA.y);
    def.referenceAngle = link.bodyA->GetAngle() - link.bodyB->GetAngle();
    def.enableLimit = useLimits;
    def.lowerAngle = std::min(lowerAngle, upperAngle) * Mathf::Deg2Rad;
    def.upperAngle = std::max(lowerAngle, upperAngle) * Mathf::Deg2Rad;
    def.enableMotor = useMotor;
    def.motorSpeed = motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = maxMotorTorque;
    def.collideConnected = enableCollision;
    return link.bodyA->GetWorld()->CreateJoint(&def);
}

float HingeJoint::jointAngle() const {
    return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace engine
