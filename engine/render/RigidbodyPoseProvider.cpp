#include "engine/render/RigidbodyPoseProvider.h"

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool RigidbodyPoseProvider::TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) {
    const Rigidbody* body = object.GetComponent<Rigidbody>();
    if (!body || body->interpolation() != RigidbodyInterpolation::Interpolate) return false;
    const Transform* t = object.transform();
    Vec2 p = body->InterpolatedPosition();
    position = {p.x, p.y, t->position().z};
    Vec3 e = t->eulerAngles();
    rotation = Quat::Euler(e.x, e.y, body->InterpolatedRotation());
    return true;
}

}  // namespace engine
