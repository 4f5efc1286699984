#pragma once
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A perspective camera looking along its transform's forward (+z at identity rotation). Screen
// points are in pixels with the origin at the bottom-left; their z is the distance along the view
// direction (view depth), the same number ScreenToWorldPoint takes back.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Added to the position the frame is drawn from (screen shake); the camera itself, its rays and
    // its screen conversions stay where they are.
    Vec3 viewOffset;

    // The screen every camera renders to (engine::Screen); the render system keeps it at the
    // backend's size, tests may set it directly.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    // The first enabled camera on an object tagged "MainCamera", or null.
    static Camera* main();
    static const std::vector<Camera*>& AllCameras() { return cameras_; }

    int pixelWidth() const { return ScreenWidth(); }
    int pixelHeight() const { return ScreenHeight(); }
    // Width / height of the screen unless fixed with SetAspect.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // Frustum sizes for a vertical field of view (degrees) and an aspect (width / height).
    static float VisibleHeightAtDistance(float distance, float fovDeg);
    static float DistanceForVisibleHeight(float height, float fovDeg);
    static float DistanceForVisibleWidth(float width, float fovDeg, float aspect);
    static float FieldOfViewForVisibleHeight(float height, float distance);
    // Height of the world shown when `width` fills the screen's width, at any distance.
    static float VisibleHeightForWidth(float width, float aspect) { return width / aspect; }

    float VisibleHeightAt(float distance) const { return VisibleHeightAtDistance(distance, fieldOfView); }
    float VisibleWidthAt(float distance) const { return VisibleHeightAt(distance) * aspect(); }
    float DistanceForWidth(float width) const {
        return DistanceForVisibleWidth(width, fieldOfView, aspect());
    }
    float DistanceForHeight(float height) const { return DistanceForVisibleHeight(height, fieldOfView); }
    float VisibleHeightForWidth(float width) const { return VisibleHeightForWidth(width, aspect()); }

    Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1 over the screen
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // Where the ray through a screen point meets the world plane z = planeZ. False when the view
    // runs parallel to the plane or the plane lies behind the camera.
    bool ScreenToWorldOnPlane(Vec2 screen, float planeZ, Vec3& out) const;
    Vec2 WorldToScreenOnPlane(Vec2 xy, float planeZ) const;
    // Origin and unit direction of the ray from the camera through a screen point.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

    // The camera's pose and projection captured once per frame for drawing.
    struct View {
        Vec3 position;
        Quat inverseRotation;
        float tanHalfFov = 1, aspect = 1;
        float width = 1, height = 1;
        float nearClip = 0.3f, farClip = 1000.0f;
        // Every drawn point goes through these two: the rotation as a matrix (nine products
        // instead of a quaternion's two) and one division per point.
        Vec3 ToView(Vec3 world) const {
            const Vec3 d = world - position;
            return {r0.x * d.x + r0.y * d.y + r0.z * d.z, r1.x * d.x + r1.y * d.y + r1.z * d.z,
                    r2.x * d.x + r2.y * d.y + r2.z * d.z};
        }
        // Pixels from the top-left (the drawing convention) for a view-space point in front.
        Vec2 ViewToPixels(Vec3 v) const {
            const float iz = 1.0f / v.z;
            return {(v.x * iz * pxPerX + 1.0f) * 0.5f * width, (1.0f - v.y * iz * pxPerY) * 0.5f * height};
        }
        // Sets the camera's inverse rotation and what is derived from it and the projection; call
        // after changing tanHalfFov or aspect.
        void SetInverseRotation(Quat q) {
            inverseRotation = q;
            const float x = q.x, y = q.y, z = q.z, w = q.w;
            r0 = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)};
            r1 = {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)};
            r2 = {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)};
            pxPerX = 1.0f / (tanHalfFov * aspect);
            pxPerY = 1.0f / tanHalfFov;
        }
        Vec3 r0{1, 0, 0}, r1{0, 1, 0}, r2{0, 0, 1};  // rows of inverseRotation
        float pxPerX = 1, pxPerY = 1;                // 1 / (tanHalfFov * aspect), 1 / tanHalfFov
        // Pixels per world unit at a view depth.
        float PixelsPerUnit(float depth) const { return height * 0.5f / (depth * tanHalfFov); }
        // True when a sphere (view-space centre, world radius) lies wholly outside the view volume.
        bool SphereOutside(Vec3 c, float radius) const {
            const float ty = tanHalfFov, tx = tanHalfFov * aspect;
            const float nx = std::sqrt(1.0f + tx * tx), ny = std::sqrt(1.0f + ty * ty);
            return c.z < nearClip - radius || c.z > farClip + radius || c.x - tx * c.z > radius * nx ||
                   -c.x - tx * c.z > radius * nx || c.y - ty * c.z > radius * ny ||
                   -c.y - ty * c.z > radius * ny;
        }
    };
    View CaptureView() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float aspectOverride_ = 0.0f;
    static inline std::vector<Camera*> cameras_;
};

}  // namespace engine
