#include "engine/render/SdlRenderBackendFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

bool Opaque(const Vertex* v, const int* idx, int t) {
    return v[idx[t]].a == 255 && v[idx[t + 1]].a == 255 && v[idx[t + 2]].a == 255;
}

bool SameColor(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whether SDL's software renderer, holding triangle `prev` back, fills it together with `cur` as
// one rectangle from corner `topLeft` to corner `bottomRight`. These are SDL's own tests in SDL's
// order, corner choice included: a pair it would not take must stay two triangles (and the reverse),
// or the edges of shapes would move by a pixel.
bool FillsAsRect(const Vertex* v, const int prev[3], const int cur[3], int& topLeft, int& bottomRight) {
    int shared = 0;
    for (int j = 0; j < 3; ++j)
        if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ++shared;
    if (shared != 2) return false;
    const Vertex &p0 = v[cur[0]], &p1 = v[cur[1]], &p2 = v[cur[2]];
    int a, b;
    if (p0.x <= p1.x && p0.y <= p1.y)
        a = (p0.x <= p2.x && p0.y <= p2.y) ? cur[0] : cur[2];
    else
        a = (p1.x <= p2.x && p1.y <= p2.y) ? cur[1] : cur[2];
    if (p0.x >= p1.x && p0.y >= p1.y)
        b = (p0.x >= p2.x && p0.y >= p2.y) ? cur[0] : cur[2];
    else
        b = (p1.x >= p2.x && p1.y >= p2.y) ? cur[1] : cur[2];
    const auto other = [a, b](const int k[3]) {
        for (int j = 0; j < 2; ++j)
            if (k[j] != a && k[j] != b) return k[j];
        return k[2];
    };
    const int c = other(cur), c2 = other(prev);
    const Vertex &va = v[a], &vb = v[b];
    const auto corner = [&](const Vertex& vc) {
        return (va.x == vc.x && vb.y == vc.y) || (va.y == vc.y && vb.x == vc.x);
    };
    if (!corner(v[c]) || !corner(v[c2])) return false;
    if (!SameColor(va, vb) || !SameColor(va, v[c]) || !SameColor(va, v[c2])) return false;
    topLeft = a;
    bottomRight = b;
    return true;
}

// Whether two triangles sharing a diagonal make an upright one-colour rectangle that SDL leaves as
// triangles (its own test above misses most windings). Drawn as triangles, such a pair covers
// exactly the pixels [trunc x0, trunc x1) x [trunc y0, trunc y1) of its corners, which a rectangle
// fill reproduces; out: that pixel rectangle.
bool IsUprightPair(const Vertex* v, const int p[3], const int q[3], int& x0, int& y0, int& x1, int& y1) {
    int shared = 0, onlyP = -1, onlyQ = -1;
    for (int j = 0; j < 3; ++j) {
        const bool inQ = p[j] == q[0] || p[j] == q[1] || p[j] == q[2];
        shared += inQ ? 1 : 0;
        if (!inQ) onlyP = p[j];
        if (q[j] != p[0] && q[j] != p[1] && q[j] != p[2]) onlyQ = q[j];
    }
    if (shared != 2 || onlyP < 0 || onlyQ < 0) return false;
    // The two corners only one triangle has must be opposite, and so must the shared two.
    int diag[2], n = 0;
    for (int j = 0; j < 3; ++j)
        if (p[j] != onlyP) diag[n++] = p[j];
    if (n != 2 || diag[0] == diag[1]) return false;
    const Vertex &a = v[diag[0]], &b = v[diag[1]], &c = v[onlyP], &d = v[onlyQ];
    if (a.x == b.x || a.y == b.y) return false;
    const bool cFits = (c.x == a.x && c.y == b.y) || (c.x == b.x && c.y == a.y);
    const bool dFits = (d.x == a.x && d.y == b.y) || (d.x == b.x && d.y == a.y);
    if (!cFits || !dFits || (c.x == d.x && c.y == d.y)) return false;
    if (!SameColor(a, b) || !SameColor(a, c) || !SameColor(a, d)) return false;
    const float lx = std::min(a.x, b.x), hx = std::max(a.x, b.x), ly = std::min(a.y, b.y), hy = std::max(a.y, b.y);
    // Far outside any target the truncation would overflow; leave those to SDL.
    if (std::fabs(lx) > 1e7f || std::fabs(hx) > 1e7f || std::fabs(ly) > 1e7f || std::fabs(hy) > 1e7f) return false;
    x0 = static_cast<int>(lx);
    x1 = static_cast<int>(hx);
    y0 = static_cast<int>(ly);
    y1 = static_cast<int>(hy);
    return true;
}

struct Box {
    int x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
};

Box Clipped(const FillPlan::Op& op, int width, int height) {
    return {std::max(op.x0, 0), std::max(op.y0, 0), std::min(op.x1, width), std::min(op.y1, height)};
}

int64_t OpArea(const FillPlan::Op& op, int width, int height) {
    const Box c = Clipped(op, width, height);
    if (op.kind == FillPlan::Op::Rect) return c.Area();
    // A triangle's own area, in the share of its box that lies on the target.
    const Box whole{op.x0, op.y0, op.x1, op.y1};
    return whole.Area() ? static_cast<int64_t>(op.area * static_cast<float>(c.Area()) /
                                               static_cast<float>(whole.Area()))
                        : 0;
}

}  // namespace

void FillPlan::AddTriangle(const Vertex* v, const int* idx, int first, bool opaque, uint32_t run) {
    const Vertex &a = v[idx[first]], &b = v[idx[first + 1]], &c = v[idx[first + 2]];
    Op op{};
    op.kind = Op::Triangles;
    op.opaque = opaque;
    op.run = run;
    op.firstIndex = first;
    op.indexCount = 3;
    op.area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    // SDL snaps corners to whole pixels before filling; a pixel of margin each side holds whichever
    // way it rounds.
    op.x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))) - 1;
    op.y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))) - 1;
    op.x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 2;
    op.y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 2;
    ops_.push_back(op);
}

void FillPlan::PlanRun(const Vertex* v, const int* idx, int begin, int end, bool opaque, uint32_t run) {
    int prev[3] = {-1, -1, -1};
    int prevFirst = -1;  // where the triangle held back starts in the index list
    for (int t = begin; t < end; t += 3) {
        const int cur[3] = {idx[t], idx[t + 1], idx[t + 2]};
        int a = 0, b = 0;
        if (prevFirst < 0) {
            std::copy(cur, cur + 3, prev);
            prevFirst = t;
            continue;
        }
        if (FillsAsRect(v, prev, cur, a, b)) {
            const float w = v[b].x - v[a].x, h = v[b].y - v[a].y;
            const int first = prevFirst;
            prevFirst = -1;
            if (w == 0.0f || h == 0.0f) continue;  // SDL drops an empty rectangle
            Op op{};
            op.kind = Op::Rect;
            op.opaque = opaque;
            op.run = run;
            op.firstIndex = first;
            op.indexCount = 6;
            op.x = v[a].x;
            op.y = v[a].y;
            op.w = w;
            op.h = h;
            op.color = {v[cur[0]].r, v[cur[0]].g, v[cur[0]].b, v[cur[0]].a};
            // SDL's rectangle: the corner truncated, the size truncated and at least a pixel.
            op.x0 = static_cast<int>(op.x);
            op.y0 = static_cast<int>(op.y);
            op.x1 = op.x0 + std::max(static_cast<int>(w), 1);
            op.y1 = op.y0 + std::max(static_cast<int>(h), 1);
            ops_.push_back(op);
            continue;
        }
        // SDL would fill the held triangle alone. If it and this one make an upright rectangle, and
        // SDL would not pair this one with the next instead, fill them as one.
        int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
        if (IsUprightPair(v, prev, cur, rx0, ry0, rx1, ry1)) {
            int na = 0, nb = 0;
            const bool nextPairs = t + 3 < end && [&] {
                const int next[3] = {idx[t + 3], idx[t + 4], idx[t + 5]};
                return FillsAsRect(v, cur, next, na, nb);
            }();
            if (!nextPairs) {
                const int first = prevFirst;
                prevFirst = -1;
                if (rx1 <= rx0 || ry1 <= ry0) continue;  // thinner than a pixel column: SDL fills nothing
                Op op{};
                op.kind = Op::Rect;
                op.opaque = opaque;
                op.blendedPair = !opaque;
                op.run = run;
                op.firstIndex = first;
                op.indexCount = 6;
                op.x = static_cast<float>(rx0);
                op.y = static_cast<float>(ry0);
                op.w = static_cast<float>(rx1 - rx0);
                op.h = static_cast<float>(ry1 - ry0);
                op.color = {v[cur[0]].r, v[cur[0]].g, v[cur[0]].b, v[cur[0]].a};
                op.x0 = rx0;
                op.y0 = ry0;
                op.x1 = rx1;
                op.y1 = ry1;
                ops_.push_back(op);
                continue;
            }
        }
        AddTriangle(v, idx, prevFirst, opaque, run);
        std::copy(cur, cur + 3, prev);
        prevFirst = t;
    }
    if (prevFirst >= 0) AddTriangle(v, idx, prevFirst, opaque, run);
}

bool FillPlan::Build(const Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    ops_.clear();
    indexCount -= indexCount % 3;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    uint32_t run = 0;
    for (int start = 0; start < indexCount; ++run) {
        const bool opaque = Opaque(vertices, indices, start);
        int end = start + 3;
        while (end < indexCount && Opaque(vertices, indices, end) == opaque) end += 3;
        PlanRun(vertices, indices, start, end, opaque, run);
        start = end;
    }
    return true;
}

bool FillPlan::HideCovered(int width, int height, size_t begin, size_t end) {
    occluders_.clear();
    bool wholeTarget = false;
    const Box target{0, 0, width, height};
    end = std::min(end, ops_.size());
    for (size_t i = end; i-- > begin;) {
        Op& op = ops_[i];
        op.hidden = false;
        const Box c = Clipped(op, width, height);
        if (c.Empty()) {
            op.hidden = true;  // writes nothing on the target
            continue;
        }
        for (int o : occluders_)
            if (Clipped(ops_[static_cast<size_t>(o)], width, height).Contains(c)) {
                op.hidden = true;
                break;
            }
        if (op.hidden || op.kind != Op::Rect || !op.opaque || c.Area() < MIN_OCCLUDER_AREA) continue;
        if (c.Contains(target)) wholeTarget = true;
        if (occluders_.size() < MAX_OCCLUDERS) {
            occluders_.push_back(static_cast<int>(i));
            continue;
        }
        // Full: the largest hide the most, so a larger one takes the smallest one's place.
        auto smallest = std::min_element(occluders_.begin(), occluders_.end(), [&](int l, int r) {
            return Clipped(ops_[static_cast<size_t>(l)], width, height).Area() <
                   Clipped(ops_[static_cast<size_t>(r)], width, height).Area();
        });
        if (Clipped(ops_[static_cast<size_t>(*smallest)], width, height).Area() < c.Area())
            *smallest = static_cast<int>(i);
    }
    return wholeTarget;
}

int64_t FillPlan::VisibleArea(int width, int height, size_t begin) const {
    int64_t sum = 0;
    for (size_t i = begin; i < ops_.size(); ++i)
        if (!ops_[i].hidden) sum += OpArea(ops_[i], width, height);
    return sum;
}

FillPlan::Split FillPlan::VisibleSplit(int width, int height, size_t begin) const {
    Split s;
    for (size_t i = begin; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (op.hidden) continue;
        const int64_t a = OpArea(op, width, height);
        if (op.kind == Op::Rect)
            (op.opaque ? s.opaqueRects : s.blendedRects) += a;
        else
            (op.opaque ? s.opaqueTriangles : s.blendedTriangles) += a;
    }
    return s;
}

int64_t FillPlan::TotalArea(int width, int height) const {
    int64_t sum = 0;
    for (const Op& op : ops_) sum += OpArea(op, width, height);
    return sum;
}

}  // namespace engine
