/*
 * Draws an outline as a solid slab: side walls as separate quads, then the front face as one
 * primitive made of ear-clipped triangles. SetPoints fixes the winding and the triangles once;
 * Draw projects the front and back copies of the outline into member arrays and emits from those.
 * The arrays outlive the call, and projected_ records the pose, view and shape settings they
 * belong to, so an unchanged object goes straight to emitting. Colour and sorting order are read
 * at emission and need no new projection.
 */
#include "engine/render/PolygonRenderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/ColorUtil.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
// Shoelace sum, positive for counter-clockwise: the unit square gives 1. On an empty list j wraps
// around, but the loop body does not run.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::Cross(p[j], p[i]);
    return a * 0.5f;
}
// Expects a, b, c counter-clockwise and counts points on an edge as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

void PolygonRenderer::Triangulate(const std::vector<Vec2>& pts, std::vector<int>& out) {
    out.clear();
    int n = static_cast<int>(pts.size());
    if (n < 3) return;
    std::vector<int> idx(static_cast<size_t>(n));
    bool ccw = SignedArea(pts) >= 0;
    // The ear tests below assume counter-clockwise order, so a clockwise outline is walked
    // backwards; the emitted indices still refer to pts as given.
    for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = ccw ? i : n - 1 - i;
    int64_t guard = static_cast<int64_t>(n) * n;  // n * n in int overflows past 46,340 points
    while (idx.size() > 3 && guard-- > 0) {
        int m = static_cast<int>(idx.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ia = idx[static_cast<size_t>((i + m - 1) % m)], ib = idx[static_cast<size_t>(i)],
                ic = idx[static_cast<size_t>((i + 1) % m)];
            Vec2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)],
                 c = pts[static_cast<size_t>(ic)];
            // Zero means a straight corner, which would give a triangle without area; it stays in
            // idx for later rounds.
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(pts[static_cast<size_t>(k)], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            // One corner goes per round, so five points that clip fully take two rounds plus the
            // final three: n - 2 triangles.
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what was found
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
}

void PolygonRenderer::SetPoints(const std::vector<Vec2>& points) {
    points_ = points;
    // The points are not part of the key Draw compares, so the old projection has to be dropped
    // here.
    projected_.valid = false;
    // Reversing renumbers the points: Triangles() indexes points_ as stored, not the order passed
    // in.
    if (points_.size() >= 3 && SignedArea(points_) < 0) std::reverse(points_.begin(), points_.end());
    Triangulate(points_, triangles_);
}

void PolygonRenderer::Draw(RenderQueue& q) {
    size_t n = points_.size();
    if (n < 3 || color.a <= 0.0f) return;
    Vec3 pos, scl;
    Quat rot;
    DrawPose(pos, rot, scl);
    const Projected key{true, q.ViewStamp(), pos, scl, rot, rotation, offset, depth};
    if (projected_.valid && key.viewStamp == projected_.viewStamp && key.pos == projected_.pos &&
        key.scl == projected_.scl && key.rot == projected_.rot && key.rotation == projected_.rotation &&
        key.offset == projected_.offset && key.depth == projected_.depth) {
        // Reuse skips q.Project, so the points are reported for the reach here.
        for (size_t i = 0; i < n; ++i) {
            q.NoteReach(worldFront_[i]);
            q.NoteReach(worldBack_[i]);
        }
    } else {
        // Project overwrites the arrays point by point and may stop half-way, so they count as
        // stale until it succeeds.
        projected_.valid = false;
        if (!Project(q, pos, rot, scl)) return;
        projected_ = key;
    }
    EmitProjected(q, rot, scl);
}

bool PolygonRenderer::Project(RenderQueue& q, Vec3 pos, Quat rot, Vec3 scl) {
    const size_t n = points_.size();
    worldFront_.resize(n);
    worldBack_.resize(n);
    pxFront_.resize(n);
    pxBack_.resize(n);
    dFront_.resize(n);
    dBack_.resize(n);
    float hz = depth * 0.5f;
    // The outline's plane to the world, as columns (turn, scale, pose): one matrix per draw instead
    // of four rotations per point.
    const Vec3 ax = rot * Vec3::Scale(rotation * Vec3{1, 0, 0}, scl);
    const Vec3 ay = rot * Vec3::Scale(rotation * Vec3{0, 1, 0}, scl);
    const Vec3 dz = rot * Vec3::Scale(rotation * Vec3{0, 0, hz}, scl);
    // A flat outline (no thickness) has its back on its front: each point is projected once.
    const bool flat = dz.x == 0.0f && dz.y == 0.0f && dz.z == 0.0f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = points_[i] + offset;
        const Vec3 mid = pos + ax * p.x + ay * p.y;
        // The front lies towards local -z: with depth 1 and no turn, scale or pose, it is at -0.5
        // and the back at 0.5.
        worldFront_[i] = mid - dz;
        worldBack_[i] = mid + dz;
        if (!q.Project(worldFront_[i], pxFront_[i], dFront_[i])) return false;
        if (flat) {
            pxBack_[i] = pxFront_[i];
            dBack_[i] = dFront_[i];
        } else if (!q.Project(worldBack_[i], pxBack_[i], dBack_[i])) {
            return false;
        }
    }
    return true;
}

void PolygonRenderer::EmitProjected(RenderQueue& q, Quat rot, Vec3 scl) {
    const size_t n = points_.size();
    float frontSum = 0;
    for (size_t i = 0; i < n; ++i) frontSum += dFront_[i];
    Vec3 eye = q.view().position;
    const bool turned = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
    bool mirrored = (scl.x < 0) != (scl.y < 0);
    // A turned plane takes its normals from the projected-to-world geometry itself.
    const float handed = scl.x * scl.y * scl.z < 0 ? -1.0f : 1.0f;
    if (depth * scl.z != 0.0f) {
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec3 wn;
            if (turned) {
                // Edge crossed with front-to-back points outward: a bottom edge (1, 0, 0) with (0,
                // 0, 1) gives (0, -1, 0). An odd number of mirrored axes reverses that, and handed
                // turns it back.
                wn = Vec3::Cross(worldFront_[j] - worldFront_[i], worldBack_[i] - worldFront_[i]) * handed;
            } else {
                Vec2 e = points_[j] - points_[i];
                Vec3 localN{e.y, -e.x, 0};  // outward for a counter-clockwise outline
                if (mirrored) localN = -localN;
                wn = rot *
                     Vec3{localN.x * (scl.x < 0 ? -1.0f : 1.0f), localN.y * (scl.y < 0 ? -1.0f : 1.0f), 0};
            }
            Vec3 mid = (worldFront_[i] + worldBack_[j]) * 0.5f;
            if (Vec3::Dot(wn, mid - eye) >= 0.0f) continue;
            // Up-facing sides catch more light than down-facing ones.
            Vec3 un = wn.Normalized();
            float shade = 0.7f + 0.15f * un.y;
            Vec2 quad[4] = {pxFront_[i], pxFront_[j], pxBack_[j], pxBack_[i]};
            float d = (dFront_[i] + dFront_[j] + dBack_[i] + dBack_[j]) * 0.25f;
            q.AddConvex(quad, 4, ColorUtil::Shade(color, shade), d, sortingOrder);
        }
    }
    Vec3 frontN = turned ? worldFront_[0] - worldBack_[0] : rot * Vec3{0, 0, scl.z < 0 ? 1.0f : -1.0f};
    // A solid seen from behind gets no front face, and a back face is not made at all; a flat
    // outline is drawn from either side.
    if (Vec3::Dot(frontN, worldFront_[0] - eye) >= 0.0f && depth * scl.z != 0.0f) return;
    Rgba8 c = ToRgba8(color);
    q.BeginPrimitive(frontSum / static_cast<float>(n), sortingOrder);
    // Same order as points_, because triangles_ holds positions in that list. If clipping found no
    // triangles, EndPrimitive records nothing.
    for (size_t i = 0; i < n; ++i) q.AddVertex(pxFront_[i], c);
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3)
        q.AddTriangle(triangles_[t], triangles_[t + 1], triangles_[t + 2]);
    q.EndPrimitive();
}

}  // namespace engine
