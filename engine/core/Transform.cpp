/*
 * Keeps a tree of transforms that store local position, rotation and scale, and composes world
 * values by walking up the parents. World setters convert into the parent's space and store a
 * local value. Writes to position, rotation, scale or parent go through Touch, which advances an
 * epoch shared by all transforms; memoised world values hold only while that epoch stands still. A
 * change to these fields that bypasses Touch needs InvalidateWorldCache before the next world
 * read.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::Touch() {
    ++version_;
    ++globalVersion_;
    // One shared epoch means a write need not visit descendants. It starts at 1 and the memo
    // epochs at 0, so nothing counts as memoised before its first read.
    ++epoch_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (scaleEpoch_ == epoch_) return worldScale_;
    Vec3 s = localScale_;
    // Component-wise product that ignores rotation: a local (2, 1, 1) under a parent of (3, 1, 1)
    // gives (6, 1, 1).
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    worldScale_ = s;
    scaleEpoch_ = epoch_;
    return s;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (posEpoch_ == epoch_) return worldPos_;
    worldPos_ = parent_->TransformPoint(localPosition_);
    posEpoch_ = epoch_;
    return worldPos_;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotEpoch_ == epoch_) return worldRot_;
    worldRot_ = parent_->rotation() * localRotation_;
    rotEpoch_ = epoch_;
    return worldRot_;
}

uint32_t Transform::ChainVersion() const {
    if (chainEpoch_ == epoch_) return chainVersion_;
    // A hash rather than a sum, so moving to a parent with a smaller count still shows.
    const uint32_t up = parent_ ? parent_->ChainVersion() : 2166136261u;
    chainVersion_ = (up ^ (version_ + 1u)) * 16777619u;
    chainEpoch_ = epoch_;
    return chainVersion_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the ancestors first, from the root down, then this transform's own steps in the
    // reverse order of TransformPoint.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = Quat::Inverse(localRotation_) * (p - localPosition_);
    // A flattened axis cannot be inverted, so it maps to 0 instead of dividing by zero.
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(Quat q) {
    localRotation_ = (parent_ ? Quat::Inverse(parent_->rotation()) * q : q).Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Attaching to itself or to a descendant would make a loop that the walks up the parents never
    // leave.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values are taken before relinking, while parent_ still leads to the old ancestors.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = (parent_ ? Quat::Inverse(parent_->rotation()) * wr : wr).Normalized();
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A world scale of 6 under a parent of 3 becomes a local 2; on a flattened parent axis the
        // world figure is kept.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Needed even when the local values stay as they were, because the new parent changes the
    // world values.
    Touch();
    gameObject_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // An empty path returns this transform. The first child with a matching name is taken, and a
    // same-named sibling is not tried if a later part fails.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject_->name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    // Clamped after the removal, so the index is the final place: among three siblings, 5 becomes
    // 2, the last.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    c.push_back(this);
}

}  // namespace engine
