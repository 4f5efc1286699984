/*
 * Draws a capsule as a flat outline in screen space: the two cap centres are projected, each
 * radius is scaled for its own depth, and the outline is filled as a triangle fan.
 */
#include "engine/render/CapsuleRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
constexpr int CAP_STEPS = 10;
}

void CapsuleRenderer::Draw(RenderQueue& q) {
    if (color.a <= 0.0f) return;
    Vec3 pos, scl;
    Quat rot;
    DrawPose(pos, rot, scl);
    Vec3 axis = direction == 0 ? Vec3{1, 0, 0} : direction == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Height includes the caps: height 2 and radius 0.5 put the centres 0.5 either side of the
    // middle. A height under two radii gives 0, a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    Vec3 a = pos + rot * Vec3::Scale(center - axis * half, scl);
    Vec3 b = pos + rot * Vec3::Scale(center + axis * half, scl);
    // The largest axis scale sizes the radius, so uneven scaling keeps the caps round.
    float s = std::max(std::fabs(scl.x), std::max(std::fabs(scl.y), std::fabs(scl.z)));
    Vec2 pa, pb;
    float da, db;
    if (!q.Project(a, pa, da) || !q.Project(b, pb, db)) return;
    float ra = radius * s * q.view().PixelsPerUnit(da), rb = radius * s * q.view().PixelsPerUnit(db);
    Vec2 dir = pb - pa;
    // Seen end on, the centres nearly coincide and give no usable direction, so a fixed angle
    // stands in.
    float base = dir.SqrMagnitude() > 1e-6f ? std::atan2(dir.y, dir.x) : -Mathf::PI * 0.5f;
    Rgba8 c = ToRgba8(color);
    q.BeginPrimitive((da + db) * 0.5f, sortingOrder);
    // Half-circle round b (facing away from a), then round a: a convex outline.
    for (int i = 0; i <= CAP_STEPS; ++i) {
        float t = base - Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / CAP_STEPS;
        q.AddVertex({pb.x + std::cos(t) * rb, pb.y + std::sin(t) * rb}, c);
    }
    for (int i = 0; i <= CAP_STEPS; ++i) {
        // Starts at the angle where the first arc ended, keeping the vertices in one continuous
        // turn.
        float t = base + Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / CAP_STEPS;
        q.AddVertex({pa.x + std::cos(t) * ra, pa.y + std::sin(t) * ra}, c);
    }
    int n = 2 * (CAP_STEPS + 1);
    for (int i = 1; i + 1 < n; ++i) q.AddTriangle(0, i, i + 1);
    q.EndPrimitive();
}

}  // namespace engine
