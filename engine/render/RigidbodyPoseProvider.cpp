#include "engine/render/RigidbodyPoseProvider.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

const Rigidbody* RigidbodyPoseProvider::BodyOf(const GameObject& object) {
    if (frame_ == 0) return object.GetComponent<Rigidbody>();
    // Kept across frames: the stamp changes whenever the object gains or starts losing a component,
    // so a remembered body is never one that has gone.
    Slot& slot = slots_[Index(&object)];
    const uint32_t stamp = object.ComponentStamp();
    if (slot.object != &object || slot.stamp != stamp) {
        if (slot.object && slot.object != &object) ++evictions_;
        slot = {&object, object.GetComponent<Rigidbody>(), stamp};
    }
    return slot.body;
}

void RigidbodyPoseProvider::BeginFrame() {
    ++frame_;
    // More pushed out than a sixteenth of the table: it is too small for the scene.
    if (evictions_ > slotCount_ / 16 && slotCount_ < MAX_SLOTS) {
        slotCount_ *= 2;
        ++slotBits_;
        slots_.assign(slotCount_, Slot{});
        walks_.assign(slotCount_, Walk{});
    }
    evictions_ = 0;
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

RigidbodyPoseProvider::Answer RigidbodyPoseProvider::AnswerFor(const Transform& t) {
    Walk& w = walks_[Index(&t)];
    if (w.t == &t && w.frame == frame_) return w.answer;
    if (w.t && w.t != &t && w.frame == frame_) ++evictions_;
    Answer a;
    Vec3 p;
    Quat r;
    if (PoseOf(*t.gameObject(), BodyOf(*t.gameObject()), p, r)) {
        a.by = &t;
        a.position = p;
        a.rotation = r;
        a.byPosition = t.position();
        a.delta = r * Quat::Inverse(t.rotation());
    } else if (const Transform* parent = t.parent()) {
        a = AnswerFor(*parent);
    }
    // Looked up again: the parent's walk may have taken this slot.
    Walk& slot = walks_[Index(&t)];
    slot = {&t, frame_, a};
    return a;
}

void RigidbodyPoseProvider::DrawnPose(const Transform& t, Vec3& position, Quat& rotation, bool now) {
    if (now || frame_ == 0) {
        PoseProvider::DrawnPose(t, position, rotation, now);
        return;
    }
    position = t.position();
    rotation = t.rotation();
    const Answer a = AnswerFor(t);
    if (!a.by) return;
    if (a.by == &t) {
        position = a.position;
        rotation = a.rotation;
        return;
    }
    // As the walk up does it: the answering object's turn and move carry this one rigidly.
    position = a.position + a.delta * (position - a.byPosition);
    rotation = a.delta * rotation;
}

}  // namespace engine
