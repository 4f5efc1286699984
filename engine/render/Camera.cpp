/*
 * Converts points between world, viewport and screen space, and relates field of view, distance
 * and visible size. Screen conversions go through viewport space, so the projection maths sits in
 * one pair of functions, WorldToViewportPoint and its inverse. Both read the live transform and
 * leave out viewOffset, which CaptureView adds for drawing. Enabled cameras share one static list,
 * which main() searches from the front.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
float TanHalf(float fovDeg) {
    return std::tan(fovDeg * 0.5f * Mathf::Deg2Rad);
}
}  // namespace

void Camera::SetScreenSize(int width, int height) {
    Screen::SetSize(std::max(1, width), std::max(1, height));
}
int Camera::ScreenWidth() {
    // Clamped on reading as well, because aspect() and ScreenToViewportPoint divide by these
    // sizes.
    return std::max(1, Screen::width());
}
int Camera::ScreenHeight() {
    return std::max(1, Screen::height());
}

Camera* Camera::main() {
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    // The search keeps a repeated enable from listing the camera twice. List order is enable
    // order, which settles which of several tagged cameras main() returns.
    if (std::find(cameras_.begin(), cameras_.end(), this) == cameras_.end()) cameras_.push_back(this);
}
void Camera::OnDisable() {
    std::erase(cameras_, this);
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
}

float Camera::VisibleHeightAtDistance(float distance, float fovDeg) {
    return 2.0f * distance * TanHalf(fovDeg);
}
float Camera::DistanceForVisibleHeight(float height, float fovDeg) {
    return height * 0.5f / TanHalf(fovDeg);
}
float Camera::DistanceForVisibleWidth(float width, float fovDeg, float aspect) {
    // Dividing by aspect turns the width into a height: 16 wide at aspect 1.6 is 10 high, so 60
    // degrees needs a distance of about 8.66.
    return width * 0.5f / aspect / TanHalf(fovDeg);
}
float Camera::FieldOfViewForVisibleHeight(float height, float distance) {
    return 2.0f * std::atan(height * 0.5f / distance) * Mathf::Rad2Deg;
}

Camera::View Camera::CaptureView() const {
    View v;
    v.position = transform()->position() + viewOffset;
    v.tanHalfFov = TanHalf(fieldOfView);
    v.aspect = aspect();
    // Must follow tanHalfFov and aspect, since it derives the pixel scales from them.
    v.SetInverseRotation(Quat::Inverse(transform()->rotation()));
    v.width = static_cast<float>(ScreenWidth());
    v.height = static_cast<float>(ScreenHeight());
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 v = Quat::Inverse(transform()->rotation()) * (world - transform()->position());
    float t = TanHalf(fieldOfView);
    // Avoids dividing by a depth near zero. Points behind the camera still come out, mirrored and
    // with negative z, so callers must check z.
    if (std::fabs(v.z) < 1e-6f) return {0.5f, 0.5f, v.z};
    return {v.x / (v.z * t * aspect()) * 0.5f + 0.5f, v.y / (v.z * t) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float t = TanHalf(fieldOfView);
    Vec3 v{(vp.x * 2.0f - 1.0f) * vp.z * t * aspect(), (vp.y * 2.0f - 1.0f) * vp.z * t, vp.z};
    return transform()->rotation() * v + transform()->position();
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(ScreenWidth()), s.y / static_cast<float>(ScreenHeight()), s.z};
}
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(ScreenWidth()), v.y * static_cast<float>(ScreenHeight()), v.z};
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    origin = transform()->position();
    // Any positive depth gives the same ray once normalized.
    direction = (ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - origin).Normalized();
}

bool Camera::ScreenToWorldOnPlane(Vec2 screen, float planeZ, Vec3& out) const {
    Vec3 o, d;
    ScreenPointToRay(screen, o, d);
    if (std::fabs(d.z) < 1e-6f) return false;
    float s = (planeZ - o.z) / d.z;
    if (s < 0.0f) return false;
    out = o + d * s;
    // Removes the rounding error left by o + d * s.
    out.z = planeZ;
    return true;
}

Vec2 Camera::WorldToScreenOnPlane(Vec2 xy, float planeZ) const {
    Vec3 s = WorldToScreenPoint({xy.x, xy.y, planeZ});
    return {s.x, s.y};
}

}  // namespace engine
