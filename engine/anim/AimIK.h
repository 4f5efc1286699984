#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Rig;

// Turns a two-bone arm (shoulder, elbow, hand) so that its end — the hand, or a tip the hand holds
// such as a gun's muzzle — lies on the line from the shoulder to the target: the elbow bends so the
// end reaches a target within reach, and the arm straightens towards one beyond it. Runs after
// animation (LateUpdate) and blends over the animated pose by `weight`.
class AimIK : public Component {
  public:
    float weight = 0;  // 0 = animated pose, 1 = solved pose
    // When false the arm keeps its animated bend and only swings at the shoulder.
    bool bendToReach = true;
    // Normal of the bend plane in this object's space, used when the arm is straight.
    // Characters are drawn in their local z-y plane, so the default bends within it.
    Vec3 bendNormal{1, 0, 0};

    void SetBones(Transform* shoulder, Transform* elbow, Transform* hand, Transform* tip = nullptr);
    // Finds the bones by name in `rig`; false (with a warning) when one is missing.
    bool SetBones(const Rig& rig, std::string_view shoulder, std::string_view elbow, std::string_view hand);
    void SetTip(Transform* tip);
    void SetTarget(Transform* target);
    Transform* target() const;

    // Solves now (e.g. right before a shot leaves the muzzle); LateUpdate does this every frame.
    void UpdateSolver();
    void LateUpdate() override;

    // The unblended solve on world transforms; `end` is the hand or a descendant of it.
    static void SolveTwoBone(Transform* shoulder, Transform* elbow, Transform* end, Vec3 target,
                             Vec3 bendHint, bool bendToReach);
    static Quat FromToRotation(Vec3 from, Vec3 to);

  private:
    static Transform* Get(const Ref<GameObject>& r);

    Ref<GameObject> shoulder_, elbow_, hand_, tip_, target_;
    // What the solver last wrote, and the animated rotations it started from: when the bones still
    // hold our values nobody re-animated them, so the next solve starts from the animated pose
    // again instead of compounding.
    Quat animShoulder_, animElbow_, wroteShoulder_, wroteElbow_;
    bool wrote_ = false;
};

}  // namespace engine
