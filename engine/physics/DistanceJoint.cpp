/*
 * Builds a Box2D distance joint from the bodies and local anchors the base class has worked out,
 * and reads its current length back.
 */
#include "engine/physics/DistanceJoint.h"

#include <box2d/box2d.h>

namespace engine {

b2Joint* DistanceJoint::Create(const Link& link) {
    b2DistanceJointDef def;
    def.bodyA = link.bodyA;
    def.bodyB = link.bodyB;
    def.localAnchorA.Set(link.localA.x, link.localA.y);
    def.localAnchorB.Set(link.localB.x, link.localB.y);
    const b2Vec2 wa = link.bodyA->GetWorldPoint(def.localAnchorA);
    const b2Vec2 wb = link.bodyB->GetWorldPoint(def.localAnchorB);
    // Measured at each creation, so a rebuild takes the present gap as the new length.
    if (autoConfigureDistance) distance = (wb - wa).Length();
    def.length = std::max(distance, b2_linearSlop);
    def.maxLength = def.length;
    // With distance 3, a rod gets 3 to 3 and a rope 0 to 3.
    def.minLength = maxDistanceOnly ? 0.0f : def.length;
    def.stiffness = stiffness;
    def.damping = damping;
    def.collideConnected = enableCollision;
    return link.bodyA->GetWorld()->CreateJoint(&def);
}

float DistanceJoint::currentLength() const {
    return joint() ? static_cast<b2DistanceJoint*>(joint())->GetCurrentLength() : 0.0f;
}

}  // namespace engine
