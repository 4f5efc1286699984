#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BonePose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// The skeleton of a character: a root bone and every transform under it, each found by name, with
// the rest pose taken when the rig is bound. Animators write poses through it; a ragdoll walks
// `Bones()` (parent before child) to put a body and a joint on each bone.
class Rig : public Component {
  public:
    struct Bone {
        std::string name;
        Transform* transform = nullptr;
        Ref<GameObject> object;  // reads as missing once the bone's object is gone
        int parent = -1;         // index into Bones(), -1 for the root
        BonePose rest;           // local pose at bind time
    };

    // Binds `root` (or this object when null) and its descendants, and takes their current local
    // poses as the rest pose. Called on Awake when nothing was bound; call again after building bones.
    void Bind(Transform* root = nullptr);
    bool IsBound() const { return bound_; }
    // Changes on every Bind, so users of bone indices know to look them up again.
    uint32_t BindCount() const { return bindCount_; }

    const std::vector<Bone>& Bones() const { return bones_; }
    int BoneCount() const { return static_cast<int>(bones_.size()); }
    int FindBone(std::string_view name) const;  // -1 when absent
    Transform* BoneTransform(std::string_view name) const;
    // Bone i's transform, or null when its object has been destroyed.
    Transform* LiveTransform(int i) const;

    void ApplyRestPose();
    // Writes `pose` (one entry per bone) to the bones whose `mask` entry is set (all when empty).
    void ApplyPose(const std::vector<BonePose>& pose, const std::vector<uint8_t>& mask);

    // Creates a child bone object under `parent` at a local position (for building skeletons in code).
    static Transform* CreateBone(std::string name, Transform* parent, Vec3 localPosition,
                                 Quat localRotation = {});

    void Awake() override;

  private:
    void Collect(Transform* t, int parent);

    std::vector<Bone> bones_;
    bool bound_ = false;
    uint32_t bindCount_ = 0;
};

}  // namespace engine
