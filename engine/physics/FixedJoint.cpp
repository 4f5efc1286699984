/*
 * Builds a Box2D weld joint from the link the base class prepares, rigid or springy.
 */
#include "engine/physics/FixedJoint.h"

#include <box2d/box2d.h>

namespace engine {

b2Joint* FixedJoint::Create(const Link& link) {
    b2WeldJointDef def;
    def.bodyA = link.bodyA;
    def.bodyB = link.bodyB;
    def.localAnchorA.Set(link.localA.x, link.localA.y);
    def.localAnchorB.Set(link.localB.x, link.localB.y);
    // Bodies at 90 and 30 degrees are held at -60, not pulled to equal angles.
    def.referenceAngle = link.bodyB->GetAngle() - link.bodyA->GetAngle();
    if (frequency > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, link.bodyA, link.bodyB);
    def.collideConnected = enableCollision;
    return link.bodyA->GetWorld()->CreateJoint(&def);
}

}  // namespace engine
