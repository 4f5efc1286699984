#include "engine/render/RigidbodyPoseProvider.h"

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

const Rigidbody* RigidbodyPoseProvider::BodyOf(const GameObject& object) {
    if (frame_ == 0) return object.GetComponent<Rigidbody>();
    // Kept across frames: the stamp changes whenever the object gains or starts losing a component,
    // so a remembered body is never one that has gone.
    Slot& slot = slots_[(reinterpret_cast<uintptr_t>(&object) >> 4) % SLOTS];
    const uint32_t stamp = object.ComponentStamp();
    if (slot.object != &object || slot.stamp != stamp)
        slot = {&object, object.GetComponent<Rigidbody>(), stamp};
    return slot.body;
}

bool RigidbodyPoseProvider::PoseOf(const GameObject& object, const Rigidbody* body, Vec3& position,
                                   Quat& rotation) {
    if (!body || body->interpolation() != RigidbodyInterpolation::Interpolate) return false;
    const Transform* t = object.transform();
    const Vec2 p = body->InterpolatedPosition();
    position = {p.x, p.y, t->position().z};
    const Vec3 e = t->eulerAngles();
    rotation = Quat::Euler(e.x, e.y, body->InterpolatedRotation());
    return true;
}

bool RigidbodyPoseProvider::TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) {
    return PoseOf(object, BodyOf(object), position, rotation);
}

bool RigidbodyPoseProvider::TryGetPoseNow(const GameObject& object, Vec3& position, Quat& rotation) {
    return PoseOf(object, object.GetComponent<Rigidbody>(), position, rotation);
}

}  // namespace engine
