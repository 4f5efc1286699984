/*
 * Flattens a transform tree into a list of bones, then reads and writes local poses by index into
 * that list. Bind must run before lookups or poses have any effect, and it rebuilds the list, so
 * older indices may no longer match.
 */
#include "engine/anim/Rig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Rig::Awake() {
    // A skeleton bound by hand before Awake keeps its root and rest pose.
    if (!bound_) Bind();
}

void Rig::Bind(Transform* root) {
    bones_.clear();
    Collect(root ? root : transform(), -1);
    bound_ = true;
    ++bindCount_;
}

// Adds a bone before its children, so a parent's index is always lower than theirs. A root with
// children A and B, where A has child C, gives root 0, A 1, C 2, B 3.
void Rig::Collect(Transform* t, int parent) {
    const std::string& name = t->gameObject()->name;
    if (FindBone(name) >= 0)
        Log::Warning("rig '" + gameObject()->name + "': two bones named '" + name +
                     "'; animation drives the first");
    const int index = static_cast<int>(bones_.size());
    bones_.push_back(
        {name, t, t->gameObject(), parent, {t->localPosition(), t->localRotation(), t->localScale()}});
    for (Transform* c : t->children()) Collect(c, index);
}

int Rig::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

Transform* Rig::BoneTransform(std::string_view name) const {
    const int i = FindBone(name);
    return i < 0 ? nullptr : LiveTransform(i);
}

Transform* Rig::LiveTransform(int i) const {
    const Bone& b = bones_[static_cast<size_t>(i)];
    // The raw transform pointer may dangle once the object is destroyed, so the reference is
    // tested first.
    return b.object ? b.transform : nullptr;
}

void Rig::ApplyRestPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (Transform* t = LiveTransform(static_cast<int>(i))) {
            t->SetLocalPosition(bones_[i].rest.position);
            t->SetLocalRotation(bones_[i].rest.rotation);
            t->SetLocalScale(bones_[i].rest.scale);
        }
    }
}

void Rig::ApplyPose(const std::vector<BonePose>& pose, const std::vector<uint8_t>& mask) {
    // A pose of another size is applied only as far as both lists reach.
    const size_t n = std::min(pose.size(), bones_.size());
    for (size_t i = 0; i < n; ++i) {
        if (!mask.empty() && !mask[i]) continue;
        Transform* t = LiveTransform(static_cast<int>(i));
        if (!t) continue;
        // Unchanged values are not written again.
        if (t->localPosition() != pose[i].position) t->SetLocalPosition(pose[i].position);
        if (!(t->localRotation() == pose[i].rotation)) t->SetLocalRotation(pose[i].rotation);
        if (t->localScale() != pose[i].scale) t->SetLocalScale(pose[i].scale);
    }
}

// The new bone joins a rig's list only at the next Bind.
Transform* Rig::CreateBone(std::string name, Transform* parent, Vec3 localPosition, Quat localRotation) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    Transform* t = go->transform();
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(localRotation);
    return t;
}

}  // namespace engine
