#include "engine/render/PoseProvider.h"

#include "engine/core/Transform.h"
#include "engine/render/RigidbodyPoseProvider.h"

namespace engine {

void PoseProvider::DrawnPose(const Transform& t, Vec3& position, Quat& rotation, bool now) {
    position = t.position();
    rotation = t.rotation();
    for (const Transform* a = &t; a; a = a->parent()) {
        Vec3 p;
        Quat r;
        if (!(now ? TryGetPoseNow(*a->gameObject(), p, r) : TryGetPose(*a->gameObject(), p, r))) continue;
        if (a == &t) {
            position = p;
            rotation = r;
            return;
        }
        const Quat delta = r * Quat::Inverse(a->rotation());
        position = p + delta * (position - a->position());
        rotation = delta * rotation;
        return;
    }
}

void PoseProvider::Drawn(const Transform& t, Vec3& position, Quat& rotation) {
    // Its own provider rather than the renderer's: that one may be gone between frames (it is not
    // owned), and it remembers lookups for one drawing only.
    static RigidbodyPoseProvider bodies;  // never begins a frame: remembers nothing
    bodies.DrawnPose(t, position, rotation, true);
}

Vec3 PoseProvider::DrawnPosition(const Transform& t) {
    Vec3 p;
    Quat r;
    Drawn(t, p, r);
    return p;
}

}  // namespace engine
