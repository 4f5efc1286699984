#include "engine/physics/HingeJoint.h"

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"

namespace engine {

b2Joint* HingeJoint::Create(const Link& link) {
    b2RevoluteJointDef def;
    def.bodyA = link.bodyA;
    def.bodyB = link.bodyB;
    def.localAnchorA.Set(link.localA.x, link.localA.y);
    def.localAnchorB.Set(link.localB.x, link.localB.y);
    def.referenceAngle = link.bodyB->GetAngle() - link.bodyA->GetAngle();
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
