/*
 * Turns a character's bones into physics bodies and switches them between animated and simulated.
 * BuildFromRig or GetData fills the two lists, and the other methods walk those lists, skipping
 * entries whose component is gone. For a death, SetRagdollActive(true) comes before GetHit,
 * because an impulse does not move a body that is still kinematic.
 */
#include "game/gameplay/common/RagdollController.h"

#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

using engine::Collider;
using engine::Rigidbody;

void RagdollController::BuildFromRig(const engine::Rig& rig, float boneRadius, float boneMass) {
    ragdollRigidbodies.clear();
    ragdollColliders.clear();
    const auto& bones = rig.Bones();
    // Indexed like the rig's bones, with null for skipped ones, so a bone's parent index also
    // finds the parent's body.
    std::vector<Rigidbody*> bodies(bones.size(), nullptr);
    for (size_t i = 0; i < bones.size(); ++i) {
        engine::GameObject* go = bones[i].object.Get();
        if (!go || go == gameObject()) continue;
        // Existing components are reused, so building again does not stack duplicates. A collider
        // already present keeps its own shape; boneRadius applies just to new circles.
        auto* rb = go->GetComponent<Rigidbody>();
        if (!rb) rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetMass(boneMass);
        auto* col = go->GetComponent<Collider>();
        if (!col) {
            auto* circle = go->AddComponent<engine::CircleCollider>();
            circle->SetRadius(boneRadius);
            col = circle;
        }
        col->SetEnabled(false);
        bodies[i] = rb;
        ragdollRigidbodies.emplace_back(rb);
        ragdollColliders.emplace_back(col);
    }
    // Hinges need a second pass: a parent's body must exist before a child can connect to it,
    // whatever order the bones come in. A bone whose parent has no body gets no hinge here.
    for (size_t i = 0; i < bones.size(); ++i) {
        const int parent = bones[i].parent;
        if (!bodies[i] || parent < 0 || !bodies[static_cast<size_t>(parent)]) continue;
        auto* hinge = bodies[i]->gameObject()->GetComponent<engine::HingeJoint>();
        if (!hinge) hinge = bodies[i]->gameObject()->AddComponent<engine::HingeJoint>();
        hinge->connectedBody = bodies[static_cast<size_t>(parent)];
        hinge->Rebuild();
    }
    active_ = false;
}

void RagdollController::SetRagdollActive(bool active) {
    active_ = active;
    for (auto& ref : ragdollRigidbodies)
        if (Rigidbody* rb = ref.Get()) rb->SetIsKinematic(!active);
    for (auto& ref : ragdollColliders)
        if (Collider* c = ref.Get()) c->SetEnabled(active);
}

void RagdollController::GetHit(engine::Vec3 /*hitPoint*/, engine::Vec3 hitForce) {
    const engine::Vec2 force{hitForce.x, hitForce.y};
    for (auto& ref : ragdollRigidbodies) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        // An impulse changes velocity by impulse / mass, so with mass² heavier bones gain more
        // speed: force 5 on mass 2 is an impulse of 20 and a change of 10, while mass 1 changes by
        // 5.
        const float m = rb->mass();
        if (force.x != 0.0f || force.y != 0.0f) rb->AddForce(force * (m * m), engine::ForceMode::Impulse);
    }
    SetInterpolate();
}

void RagdollController::SetInterpolate() {
    for (auto& ref : ragdollRigidbodies)
        if (Rigidbody* rb = ref.Get()) rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
}

void RagdollController::SetNone() {
    for (auto& ref : ragdollRigidbodies)
        if (Rigidbody* rb = ref.Get()) rb->SetInterpolation(engine::RigidbodyInterpolation::None);
}

void RagdollController::GetData() {
    ragdollRigidbodies.clear();
    ragdollColliders.clear();
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    gameObject()->GetComponentsInChildren<Rigidbody>(bodies, true);
    gameObject()->GetComponentsInChildren<Collider>(colliders, true);
    for (Rigidbody* rb : bodies) {
        // The search also returns components on this object itself; those belong to the living
        // character and must stay out of the ragdoll.
        if (rb->gameObject() == gameObject()) continue;
        rb->SetIsKinematic(true);
        ragdollRigidbodies.emplace_back(rb);
    }
    for (Collider* c : colliders) {
        if (c->gameObject() == gameObject()) continue;
        c->SetEnabled(true);
        ragdollColliders.emplace_back(c);
    }
}

void RagdollController::OnEnable() {
    engine::Time::SetTimeScale(1);
}

}  // namespace game
