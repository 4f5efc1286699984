/*
 * Ties a Box2D joint to the life of a component. Enabling registers it with the world and tries to
 * create the joint; the world retries before a step while a body is missing. TryCreate turns both
 * anchors into body-local points and leaves the joint type to Create.
 */
#include "engine/physics/Joint.h"

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    Destroy();
    if (world_) world_->RemoveJoint(this);
}

void Joint::OnEnable() {
    world_ = Physics::World();
    if (!world_) return;
    world_->AddJoint(this);
    TryCreate();
}

void Joint::OnDisable() {
    Destroy();
    if (world_) world_->RemoveJoint(this);
}

void Joint::Rebuild() {
    Destroy();
    if (isActiveAndEnabled()) TryCreate();
}

bool Joint::TryCreate() {
    if (joint_ || !world_) return joint_ != nullptr;
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own || !own->body()) return false;
    Rigidbody* other = connectedBody.Get();
    b2Body* bodyB = other ? other->body() : world_->groundBody();
    // Both ends on one body cannot be joined, for instance when connectedBody is this object's
    // own.
    if (!bodyB || bodyB == own->body()) return false;
    const Vec3 worldAnchor3 = transform()->TransformPoint(Vec3(anchor));
    const b2Vec2 worldAnchor(worldAnchor3.x, worldAnchor3.y);
    b2Vec2 worldB;
    if (autoConfigureConnectedAnchor) {
        worldB = worldAnchor;
        // Stored back, so the field shows the anchor really used and still holds if auto is
        // switched off later.
        connectedAnchor =
            other ? other->transform()->InverseTransformPoint(worldAnchor3).XY() : worldAnchor3.XY();
    } else if (other) {
        const Vec3 w = other->transform()->TransformPoint(Vec3(connectedAnchor));
        worldB.Set(w.x, w.y);
    } else {
        worldB.Set(connectedAnchor.x, connectedAnchor.y);
    }
    Link link;
    link.bodyA = own->body();
    link.bodyB = bodyB;
    const b2Vec2 la = link.bodyA->GetLocalPoint(worldAnchor);
    const b2Vec2 lb = bodyB->GetLocalPoint(worldB);
    link.localA = {la.x, la.y};
    link.localB = {lb.x, lb.y};
    joint_ = Create(link);
    // PhysicsWorld::ForgetJoint reads this pointer to clear joint_ when Box2D destroys the joint
    // along with a body.
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return joint_ != nullptr;
}

void Joint::Destroy() {
    if (joint_ && world_) world_->world().DestroyJoint(joint_);
    joint_ = nullptr;
}

}  // namespace engine
