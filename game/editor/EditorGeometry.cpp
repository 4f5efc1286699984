/*
 * Plane geometry on point lists: outlines are turned into world coordinates first, and the inside,
 * crossing and overlap tests then work on those points. A polygon closes from its last point back
 * to its first.
 */
#include "game/editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace game::editor::geom {

using engine::Vec2;

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degrees * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

std::vector<Vec2> Outline(const LevelFile::Shape& s) {
    std::vector<Vec2> local;
    if (s.kind == LevelFile::ShapeKind::Box) {
        const Vec2 h = s.size * 0.5f;
        local = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    } else {
        local = s.points;
    }
    for (Vec2& p : local) p = s.position + Rotate(p, s.rotation);
    return local;
}

Rect BoundsOf(const std::vector<Vec2>& pts) {
    // Starts inside out, so the first point sets both corners. An empty list returns this inverted
    // rectangle.
    Rect r{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 p : pts) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Counts the edges that a ray to the right of p crosses; an odd count means inside. An
        // edge whose ends are on the same side of p.y is skipped first, which also keeps
        // horizontal edges from dividing by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const auto side = [](Vec2 p, Vec2 q, Vec2 r) {
        const double v = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
                         (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
        return (v > 0) - (v < 0);
    };
    const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    // Strict on both sides: a shared end or a segment lying along the other gives a side of 0, and
    // so no crossing.
    return s1 * s2 < 0 && s3 * s4 < 0;
}

bool SegmentHits(const std::vector<Vec2>& poly, Vec2 a, Vec2 b) {
    // The midpoint catches a segment whose ends lie on the outline, such as a box's diagonal from
    // corner to corner, which strictly crosses no edge.
    if (Inside(poly, a) || Inside(poly, b) || Inside(poly, (a + b) * 0.5f)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
        if (SegmentsCross(a, b, poly[i], poly[(i + 1) % poly.size()])) return true;
    return false;
}

bool RectOverlaps(const Rect& r, const std::vector<Vec2>& poly) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return false;
    const Rect pb = BoundsOf(poly);
    // Cheap rejection by bounds before the tests per corner and per edge.
    if (!r.Overlaps(pb)) return false;
    const std::vector<Vec2> corners{r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (Vec2 c : corners)
        if (Inside(poly, c)) return true;
    for (Vec2 p : poly)
        if (p.x > r.min.x && p.x < r.max.x && p.y > r.min.y && p.y < r.max.y) return true;
    for (size_t i = 0; i < poly.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            if (SegmentsCross(poly[i], poly[(i + 1) % poly.size()], corners[k], corners[(k + 1) % 4]))
                return true;
    // Reached when no corner is inside the other shape and no edges cross strictly; a centre
    // within the polygon still means shared area.
    return Inside(poly, (r.min + r.max) * 0.5f);
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Vec2::Dot(ab, ab);
    // Clamping keeps the nearest point between the two ends; a segment of zero length is measured
    // as the point a.
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = p - (a + ab * t);
    return std::sqrt(Vec2::Dot(d, d));
}

}  // namespace game::editor::geom
