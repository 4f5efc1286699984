#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
class Rig;
class Rigidbody;
}  // namespace engine

namespace game {

// The skeleton as a chain of physics bodies. Inactive (bodies kinematic, colliders off) while the
// animator drives the bones; switched on at death so the body falls under the last blow.
class RagdollController : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;

    // Puts a body, a round collider and (below the root) a hinge to the parent bone on every bone of
    // `rig` except one on this object, fills both lists and leaves the ragdoll inactive.
    void BuildFromRig(const engine::Rig& rig, float boneRadius = 0.12f, float boneMass = 1.0f);

    void SetRagdollActive(bool active);
    // Every body gets hitForce × mass² as an impulse at its centre; hitPoint is not used.
    void GetHit(engine::Vec3 hitPoint, engine::Vec3 hitForce);
    void SetInterpolate();
    void SetNone();
    // Collects the bodies and colliders below this object (not on it), enables the colliders and
    // makes the bodies kinematic.
    void GetData();

    bool IsActive() const { return active_; }

    void OnEnable() override;

  private:
    bool active_ = false;
};

}  // namespace game
