/*
 * Turns a polygon outline into shapes that Box2D accepts. The outline is first made
 * counter-clockwise, because the corner and triangle tests depend on that winding. A small convex
 * outline goes out as one polygon; others are cut into triangles, one ear at a time. All tests run
 * on the local points, and the frame is applied only as corners are handed to the sink.
 */
#include "engine/physics/PolygonCollider.h"

#include <box2d/b2_settings.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Shoelace sum, positive for counter-clockwise points: the unit square gives 1, and -1 when
// reversed.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Multiplying by the winding lets one sign test serve both directions. Straight corners give 0 and
// pass.
bool IsConvex(const std::vector<Vec2>& p, float winding) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (Vec2::Cross(b - a, c - b) * winding < 0) return false;
    }
    return true;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b),
                d3 = Vec2::Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

// With too few points the old outline stays and nothing is rebuilt.
void PolygonCollider::SetPoints(std::vector<Vec2> pts) {
    if (pts.size() < 3) {
        Log::Error("PolygonCollider on \"" + name() + "\": needs at least 3 points, got " +
                   std::to_string(pts.size()));
        return;
    }
    points_ = std::move(pts);
    Rebuild();
}

void PolygonCollider::BuildShapes(const Frame& frame, ShapeSink& sink) const {
    std::vector<Vec2> poly = points_;
    float area = SignedArea(poly);
    if (area < 0) {  // counter-clockwise from here on
        std::reverse(poly.begin(), poly.end());
        area = -area;
    }
    // An empty outline also ends here, since its area sums to 0.
    if (area < 1e-6f) {
        Log::Warning("PolygonCollider on \"" + name() + "\": zero area, skipped");
        return;
    }
    Vec2 out[b2_maxPolygonVertices];
    // The size test comes first because out holds only b2_maxPolygonVertices corners.
    if (poly.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(poly, 1.0f)) {
        for (size_t i = 0; i < poly.size(); ++i) out[i] = frame.Apply(poly[i]);
        AddPolygon(out, static_cast<int>(poly.size()), sink);
        return;
    }
    // Ear clipping into triangles (done only when the shape is built).
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = idx.size() * idx.size();
    // Each pass removes one corner or returns, so n points yield n - 2 triangles: an L of 6 points
    // gives 4.
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i],
                         in = idx[(i + 1) % idx.size()];
            const Vec2 a = poly[ip], b = poly[ic], c = poly[in];
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            // Another corner inside the triangle means the cut would cross the outline.
            for (size_t k : idx)
                if (k != ip && k != ic && k != in && InTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out[0] = frame.Apply(a);
            out[1] = frame.Apply(b);
            out[2] = frame.Apply(c);
            AddPolygon(out, 3, sink);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Triangles already given to the sink stay there.
        if (!clipped) {
            Log::Warning("PolygonCollider on \"" + name() +
                         "\": outline crosses itself; built what could be split");
            return;
        }
    }
    if (idx.size() == 3) {
        for (size_t i = 0; i < 3; ++i) out[i] = frame.Apply(poly[idx[i]]);
        AddPolygon(out, 3, sink);
    }
}

}  // namespace engine
