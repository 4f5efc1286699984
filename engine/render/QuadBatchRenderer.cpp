/*
 * Keeps a list of flat coloured quads and submits them as a single primitive, so the whole batch
 * sorts by one depth. The Add methods turn shapes into four-corner entries and drop the saved
 * drawing. Draw either replays that drawing or projects three points of the plane, places the
 * corners from them by multiply-adds, and saves the result for next time.
 */
#include "engine/render/QuadBatchRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderQueue.h"

namespace engine {

void QuadBatchRenderer::AddRect(Vec2 min, Vec2 max, Color bottom, Color top) {
    // Software rasterisers fill one-colour triangles several times faster than shaded ones, so a
    // "gradient" is drawn as two flat halves.
    const Color mid = Color::Lerp(bottom, top, 0.5f);
    // The halves take the colours a quarter and three quarters of the way up: between 0 and 1 they
    // are 0.25 and 0.75.
    const Rgba8 b = ToRgba8(Color::Lerp(bottom, mid, 0.5f)), t = ToRgba8(Color::Lerp(mid, top, 0.5f));
    const float my = (min.y + max.y) * 0.5f;
    quads_.push_back({{{min.x, min.y}, {max.x, min.y}, {max.x, my}, {min.x, my}}, {b, b, b, b}});
    drawn_.valid = false;
    quads_.push_back({{{min.x, my}, {max.x, my}, {max.x, max.y}, {min.x, max.y}}, {t, t, t, t}});
}

void QuadBatchRenderer::AddRect(Vec2 min, Vec2 max, Color c) {
    const Rgba8 k = ToRgba8(c);
    quads_.push_back({{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, {k, k, k, k}});
    drawn_.valid = false;
}

void QuadBatchRenderer::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    const Rgba8 k = ToRgba8(color);
    // The repeated last corner marks a triangle; Draw tests for it and leaves out the second half.
    quads_.push_back({{a, b, c, c}, {k, k, k, k}});
    drawn_.valid = false;
}

void QuadBatchRenderer::AddDisc(Vec2 center, float radius, int sides, Color color) {
    // Fewer than three sides enclose nothing. A side costs one entry in quads_, so a disc adds 48
    // at most.
    sides = std::clamp(sides, 3, 48);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2 * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        AddTriangle(center, center + Vec2{std::cos(a0), std::sin(a0)} * radius,
                    center + Vec2{std::cos(a1), std::sin(a1)} * radius, color);
    }
}

void QuadBatchRenderer::Draw(RenderQueue& q) {
    if (quads_.empty() || color.a <= 0.0f) return;
    if (showWith) {
        Renderer* r = showWith.Get();
        if (!r || !r->isActiveAndEnabled()) return;
    }
    Vec3 pos, scl;
    Quat rot;
    DrawPose(pos, rot, scl);
    // The plane's frame in pixels: an origin and the images of the local x and y axes, so each
    // corner costs two multiply-adds (the plane is flat, so this is exact up to perspective, which
    // is constant over a plane facing the camera and small otherwise).
    if (drawn_.valid && drawn_.viewStamp == q.ViewStamp() && drawn_.pos == pos && drawn_.rot == rot &&
        drawn_.scl == scl && drawn_.z == z && drawn_.color == color) {
        for (const Vec3& w : drawn_.world) q.NoteReach(w);
        // The saved vertices already carry the tint, so the colour had to match above;
        // sortingOrder is passed afresh and is not compared.
        q.BeginPrimitive(drawn_.depth, sortingOrder);
        q.AddGeometry(drawn_.vertices.data(), drawn_.vertices.size(), drawn_.indices.data(),
                      drawn_.indices.size());
        q.EndPrimitive();
        return;
    }
    drawn_.valid = false;
    Vec2 o, ox, oy;
    float d0, d1, d2;
    const Vec3 world[3] = {pos + rot * Vec3::Scale({0, 0, z}, scl), pos + rot * Vec3::Scale({1, 0, z}, scl),
                           pos + rot * Vec3::Scale({0, 1, z}, scl)};
    // The points are the plane's local origin and one unit along x and y, so ax and ay are pixels
    // per local unit. If one of them fails to project, the batch is not drawn, wherever its quads
    // lie.
    if (!q.Project(world[0], o, d0) || !q.Project(world[1], ox, d1) || !q.Project(world[2], oy, d2)) return;
    const Vec2 ax = ox - o, ay = oy - o;
    const float w = q.view().width, h = q.view().height;
    const bool tint = !(color.r == 1 && color.g == 1 && color.b == 1 && color.a == 1);
    const Rgba8 k = ToRgba8(color);
    q.BeginPrimitive(d0, sortingOrder);
    const RenderQueue::Mark start = q.GetMark();
    int n = 0;
    for (const Quad& quad : quads_) {
        Vec2 px[4];
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < 4; ++i) {
            px[i] = o + ax * quad.p[i].x + ay * quad.p[i].y;
            minX = std::min(minX, px[i].x);
            maxX = std::max(maxX, px[i].x);
            minY = std::min(minY, px[i].y);
            maxY = std::max(maxY, px[i].y);
        }
        // A skipped quad adds no vertices and leaves n alone, so the indices stay in step. The
        // saved copy lacks it too, which holds because a changed view brings a new stamp.
        if (maxX < 0 || minX > w || maxY < 0 || minY > h) continue;  // off screen
        for (int i = 0; i < 4; ++i) {
            Rgba8 c = quad.c[i];
            // The products are computed in int: 200 tinted by 128 is 25600 / 255 = 100, and a tint
            // of 255 leaves the channel unchanged.
            if (tint)
                c = {static_cast<uint8_t>(c.r * k.r / 255), static_cast<uint8_t>(c.g * k.g / 255),
                     static_cast<uint8_t>(c.b * k.b / 255), static_cast<uint8_t>(c.a * k.a / 255)};
            q.AddVertex(px[i], c);
        }
        q.AddTriangle(n, n + 1, n + 2);
        if (quad.p[3].x != quad.p[2].x || quad.p[3].y != quad.p[2].y) q.AddTriangle(n, n + 2, n + 3);
        // A triangle adds four vertices as well, so the step is the same.
        n += 4;
    }
    q.CopyGeometrySince(start, drawn_.vertices, drawn_.indices);
    q.EndPrimitive();
    drawn_.valid = true;
    drawn_.viewStamp = q.ViewStamp();
    drawn_.pos = pos;
    drawn_.rot = rot;
    drawn_.scl = scl;
    drawn_.z = z;
    drawn_.color = color;
    // Kept without the queue's bias, which BeginPrimitive subtracts again on each replay.
    drawn_.depth = d0;
    for (int i = 0; i < 3; ++i) drawn_.world[i] = world[i];
}

}  // namespace engine
