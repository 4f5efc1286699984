/*
 * Draws a disc and, when outlineWidth is positive, a larger outline disc beneath it. DrawPose
 * supplies the pose for both paths: the billboard path hands centre and radius to the queue, while
 * the flat path projects the rim points itself and submits a triangle fan.
 */
#include "engine/render/CircleRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderQueue.h"

namespace engine {

void CircleRenderer::Draw(RenderQueue& q) {
    Vec3 pos, scl;
    Quat rot;
    DrawPose(pos, rot, scl);
    // A billboard has a single radius, so it takes the larger of the two axis scales; the flat
    // path scales each rim point instead.
    float s = std::max(std::fabs(scl.x), std::fabs(scl.y));
    Vec3 c = pos + rot * Vec3::Scale(center, scl);
    int sides = std::clamp(segments, 8, 64);
    if (billboard) {
        // The ring is a larger disc submitted first: at equal depth the fill lands on top.
        if (outlineWidth > 0.0f)
            q.AddBillboard(c, (radius + outlineWidth) * s, sides, 0, outlineColor, sortingOrder);
        q.AddBillboard(c, radius * s, sides, 0, color, sortingOrder);
        return;
    }
    auto ring = [&](float r, Color col) {
        if (col.a <= 0.0f) return;
        Rgba8 rgba = ToRgba8(col);
        Vec2 px;
        float d;
        if (!q.Project(c, px, d)) return;
        q.BeginPrimitive(d, sortingOrder);
        for (int i = 0; i < sides; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
            Vec3 w = pos + rot * Vec3::Scale(center + Vec3{std::cos(a) * r, std::sin(a) * r, 0}, scl);
            float dd;
            Vec2 p;
            if (!q.Project(w, p, dd)) {
                // One rim point that fails to project drops the whole disc, so no partial fan is
                // submitted.
                q.CancelPrimitive();
                return;
            }
            q.AddVertex(p, rgba);
        }
        // Fans out from vertex 0: 8 sides give 6 triangles.
        for (int i = 1; i + 1 < sides; ++i) q.AddTriangle(0, i, i + 1);
        q.EndPrimitive();
    };
    if (outlineWidth > 0.0f) ring(radius + outlineWidth, outlineColor);
    ring(radius, color);
}

}  // namespace engine
