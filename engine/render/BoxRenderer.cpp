#include "engine/render/BoxRenderer.h"

#include "engine/render/ColorUtil.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
struct Face {
    int v[4];
    Vec3 normal;
    float shade;
};
// Corner i has x = bit 0, y = bit 1, z = bit 2 (0 = negative side). Faces wind consistently.
constexpr Face FACES[6] = {
    {{0, 1, 3, 2}, {0, 0, -1}, 1.0f},   // front (towards a camera at -z)
    {{4, 6, 7, 5}, {0, 0, 1}, 0.5f},    // back
    {{2, 3, 7, 6}, {0, 1, 0}, 0.85f},   // top
    {{0, 4, 5, 1}, {0, -1, 0}, 0.6f},   // bottom
    {{0, 2, 6, 4}, {-1, 0, 0}, 0.75f},  // left
    {{1, 5, 7, 3}, {1, 0, 0}, 0.7f},    // right
};
}  // namespace

void BoxRenderer::Draw(RenderQueue& q) {
    if (color.a <= 0.0f) return;
    Vec3 pos, scl;
    Quat rot;
    DrawPose(pos, rot, scl);
    Vec3 world[8];
    Vec2 px[8];
    float depth[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                   center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        world[i] = pos + rot * Vec3::Scale(local, scl);
        if (!q.Project(world[i], px[i], depth[i])) return;  // crossing the near plane: not drawn
    }
    Vec3 eye = q.view().position;
    bool flat = size.z * scl.z == 0.0f;
    for (const Face& f : FACES) {
        Vec3 mid = (world[f.v[0]] + world[f.v[2]]) * 0.5f;
        Vec3 n = rot * Vec3::Scale(f.normal, {scl.x < 0 ? -1.0f : 1.0f, scl.y < 0 ? -1.0f : 1.0f,
                                              scl.z < 0 ? -1.0f : 1.0f});
        if (Vec3::Dot(n, mid - eye) >= 0.0f) continue;  // facing away
        if (flat && f.normal.z == 0.0f) continue;
        float d = (depth[f.v[0]] + depth[f.v[1]] + depth[f.v[2]] + depth[f.v[3]]) * 0.25f;
        Vec2 quad[4] = {px[f.v[0]], px[f.v[1]], px[f.v[2]], px[f.v[3]]};
        q.AddConvex(quad, 4, ColorUtil::Shade(color, f.shade), d, sortingOrder);
    }
}

}  // namespace engine
