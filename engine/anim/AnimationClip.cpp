#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Index i of the segment [keys[i], keys[i+1]] holding `time`, with the segment fraction.
template <typename Key>
size_t FindSegment(const std::vector<Key>& keys, float time, float& frac) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    size_t hi = static_cast<size_t>(it - keys.begin());
    if (hi == 0) {
        frac = 0;
        return 0;
    }
    if (hi >= keys.size()) {
        frac = 1;
        return keys.size() >= 2 ? keys.size() - 2 : 0;
    }
    const size_t lo = hi - 1;
    const float span = keys[hi].time - keys[lo].time;
    frac = span > 0 ? (time - keys[lo].time) / span : 1.0f;
    return lo;
}

// Tangent at key i for smooth curves: flat at the ends (ease in and out), Catmull-Rom inside.
template <typename Key, typename Get>
auto Tangent(const std::vector<Key>& keys, size_t i, Get get) {
    using V = decltype(get(keys[0]));
    if (i == 0 || i + 1 >= keys.size()) return V{};
    const float span = keys[i + 1].time - keys[i - 1].time;
    if (span <= 0) return V{};
    return (get(keys[i + 1]) - get(keys[i - 1])) * (1.0f / span);
}

template <typename Key, typename Get>
auto Interpolate(const std::vector<Key>& keys, Interpolation mode, float time, Get get) {
    float s = 0;
    const size_t i = FindSegment(keys, time, s);
    if (keys.size() == 1) return get(keys[0]);
    const auto p0 = get(keys[i]);
    const auto p1 = get(keys[i + 1]);
    if (mode == Interpolation::Linear) return p0 + (p1 - p0) * s;
    // Cubic Hermite.
    const float dt = keys[i + 1].time - keys[i].time;
    const auto m0 = Tangent(keys, i, get) * dt;
    const auto m1 = Tangent(keys, i + 1, get) * dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return p0 * h00 + m0 * h10 + p1 * h01 + m1 * h11;
}

// Four-component arithmetic so quaternion keys can use the same curve code.
struct Q4 {
    float x = 0, y = 0, z = 0, w = 0;
    Q4 operator+(Q4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Q4 operator-(Q4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Q4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

// Same as Quat::Euler (z, then x, then y) without the general axis-angle path: sampling Euler
// curves is the hot loop of animation.
Quat EulerToQuat(Vec3 deg) {
    constexpr float HALF = 3.14159265358979f / 360.0f;
    const float sx = std::sin(deg.x * HALF), cx = std::cos(deg.x * HALF);
    const float sy = std::sin(deg.y * HALF), cy = std::cos(deg.y * HALF);
    const float sz = std::sin(deg.z * HALF), cz = std::cos(deg.z * HALF);
    return Quat{0, sy, 0, cy} * Quat{sx, 0, 0, cx} * Quat{0, 0, sz, cz};
}

}  // namespace

BonePose BonePose::Blend(const BonePose& a, const BonePose& b, float t) {
    return {Vec3::LerpUnclamped(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
            Vec3::LerpUnclamped(a.scale, b.scale, t)};
}

Vec3 Vec3Channel::Sample(float time) const {
    return Interpolate(keys, interpolation, time, [](const Vec3Key& k) { return k.value; });
}

Quat RotationChannel::Sample(float time) const {
    if (euler)
        return EulerToQuat(
            Interpolate(keys, interpolation, time, [](const RotationKey& k) { return k.euler; }));
    if (interpolation == Interpolation::Linear) {
        float s = 0;
        const size_t i = FindSegment(keys, time, s);
        if (keys.size() == 1) return keys[0].quat;
        return Quat::Slerp(keys[i].quat, keys[i + 1].quat, s);
    }
    // Keys were put on one hemisphere when loaded, so component-wise curves stay short.
    Q4 q = Interpolate(keys, interpolation, time, [](const RotationKey& k) {
        return Q4{k.quat.x, k.quat.y, k.quat.z, k.quat.w};
    });
    return Quat{q.x, q.y, q.z, q.w}.Normalized();
}

void BoneCurve::Sample(float time, BonePose& inOut) const {
    if (!position.empty()) inOut.position = position.Sample(time);
    if (!rotation.empty()) inOut.rotation = rotation.Sample(time);
    if (!scale.empty()) inOut.scale = scale.Sample(time);
}

}  // namespace engine
