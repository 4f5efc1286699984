#include "engine/render/SdlRenderBackendFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    const float lx = std::min(a.x, b.x), hx = std::max(a.x, b.x), ly = std::min(a.y, b.y),
                hy = std::max(a.y, b.y);
    // Far outside any target the truncation would overflow; leave those to SDL.
    if (std::fabs(lx) > 1e7f || std::fabs(hx) > 1e7f || std::fabs(ly) > 1e7f || std::fabs(hy) > 1e7f)
        return false;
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

FillPlan::Op FillPlan::NewOp(Op::Kind kind, bool opaque, uint32_t run, int first, int indexCount) {
    Op op{};
    op.kind = kind;
    op.opaque = opaque;
    op.run = run;
    op.firstIndex = first;
    op.indexCount = indexCount;
    return op;
}

void FillPlan::AddTriangle(const Vertex* v, const int* idx, int first, bool opaque, uint32_t run) {
    const Vertex &a = v[idx[first]], &b = v[idx[first + 1]], &c = v[idx[first + 2]];
    Op op = NewOp(Op::Triangles, opaque, run, first, 3);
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
            Op op = NewOp(Op::Rect, opaque, run, first, 6);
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
                Op op = NewOp(Op::Rect, opaque, run, first, 6);
                op.blendedPair = !opaque;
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

namespace {

// SDL works in half pixels: corners at even numbers, pixel centres at odd ones.
struct Fixed {
    int64_t x, y;
};

int64_t Cross(const Fixed& a, const Fixed& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixels whose centre lies exactly on an edge belong to the triangle only on its
// top and left edges.
bool IsTopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

uint32_t Pack(const int shift[4], int r, int g, int b, int a) {
    uint32_t v = static_cast<uint32_t>(r) << shift[0] | static_cast<uint32_t>(g) << shift[1] |
                 static_cast<uint32_t>(b) << shift[2];
    return shift[3] >= 0 ? v | static_cast<uint32_t>(a) << shift[3] : v;
}

// Blends one colour onto a run of pixels as BlendPixel does, its alpha neither 0 nor 255: the
// colour's share of each lane is the same for every pixel.
void BlendSpan(uint32_t* out, int64_t n, uint32_t color, int alphaShift) {
    const uint32_t a = (color >> alphaShift) & 0xff, ia = 255 - a;
    const uint32_t share = SourceShare(color, a, alphaShift);
    int64_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i add = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(share)), zero);
    for (; x + 4 <= n; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i lo =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), 8), add);
        const __m128i hi =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), 8), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = share + KeptShare(out[x], ia);
}

void FillSpan(uint32_t* out, int64_t n, uint32_t value) {
    int64_t x = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
#endif
    for (; x < n; ++x) out[x] = value;
}

// Beyond this many pixels from the origin SDL's 32-bit edge sums might overflow.
constexpr float MAX_CORNER = 8000.0f;

}  // namespace

uint32_t PackColor(const int shift[4], Rgba8 c) {
    return Pack(shift, c.r, c.g, c.b, c.a);
}

void FillBox(const PixelTarget& t, int x0, int y0, int x1, int y1, uint32_t value, bool blend) {
    x0 = std::max({x0, 0, t.clipX0});
    y0 = std::max({y0, 0, t.clipY0});
    x1 = std::min({x1, t.width, t.clipX1});
    y1 = std::min({y1, t.height, t.clipY1});
    if (x1 <= x0 || y1 <= y0) return;
    const int alphaShift = t.blendShift[3];
    const uint32_t a = (value >> alphaShift) & 0xff;
    if (blend && a == 0) return;
    for (int y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch) + x0;
        if (!blend || a == 255)
            FillSpan(out, x1 - x0, value);
        else
            BlendSpan(out, x1 - x0, value, alphaShift);
    }
}

bool FillTriangle(const PixelTarget& t, const Vertex& va, const Vertex& vb, const Vertex& vc, bool blend) {
    for (const Vertex* q : {&va, &vb, &vc})
        if (!(std::fabs(q->x) < MAX_CORNER && std::fabs(q->y) < MAX_CORNER)) return false;
    const Fixed d0{int64_t{static_cast<int>(va.x)} * 2, int64_t{static_cast<int>(va.y)} * 2};
    const Fixed d1{int64_t{static_cast<int>(vb.x)} * 2, int64_t{static_cast<int>(vb.y)} * 2};
    const Fixed d2{int64_t{static_cast<int>(vc.x)} * 2, int64_t{static_cast<int>(vc.y)} * 2};
    int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true;  // flat: nothing

    // The box of whole pixels, clipped to the target and its clip rectangle.
    const int64_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int64_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const int64_t boxX = minX >> 1, boxY = minY >> 1, boxW = (maxX - minX) >> 1, boxH = (maxY - minY) >> 1;
    if (boxW <= 0 || boxH <= 0) return true;
    const int64_t x0 = std::max({boxX, int64_t{0}, int64_t{t.clipX0}});
    const int64_t y0 = std::max({boxY, int64_t{0}, int64_t{t.clipY0}});
    const int64_t x1 = std::min({boxX + boxW, int64_t{t.width}, int64_t{t.clipX1}});
    const int64_t y1 = std::min({boxY + boxH, int64_t{t.height}, int64_t{t.clipY1}});
    if (x1 <= x0 || y1 <= y0) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int64_t sign = clockwise ? 1 : -1;
    // Edge values at the first pixel's centre, and their steps along x and y.
    const int64_t px = x0 * 2 + 1, py = y0 * 2 + 1;
    int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py),
                      sign * Cross(d0, d1, px, py)};
    const int64_t stepX[3] = {sign * (d1.y - d2.y) * 2, sign * (d2.y - d0.y) * 2, sign * (d0.y - d1.y) * 2};
    const int64_t stepY[3] = {sign * (d2.x - d1.x) * 2, sign * (d0.x - d2.x) * 2, sign * (d1.x - d0.x) * 2};
    // A pixel is inside when every edge value is at least this.
    const int64_t least[3] = {IsTopLeft(d1, d2, clockwise) ? 0 : 1, IsTopLeft(d2, d0, clockwise) ? 0 : 1,
                              IsTopLeft(d0, d1, clockwise) ? 0 : 1};

    const bool uniform = va.r == vb.r && vb.r == vc.r && va.g == vb.g && vb.g == vc.g && va.b == vb.b &&
                         vb.b == vc.b && va.a == vb.a && vb.a == vc.a;
    const int* shift = blend ? t.blendShift : t.writeShift;
    const int alphaShift = t.blendShift[3];
    const uint32_t flat = Pack(shift, va.r, va.g, va.b, va.a);
    if (uniform && blend && va.a == 0) return true;         // blends to what is there
    const bool write = uniform && (!blend || va.a == 255);  // SDL's blit copies opaque pixels as they are
    const int64_t width = x1 - x0;
    for (int64_t y = y0; y < y1; ++y) {
        // The span of this row where all three edge values are high enough: edge values are linear
        // in x, so each edge bounds it from one side.
        int64_t from = 0, to = width;  // [from, to)
        for (int e = 0; e < 3; ++e) {
            const int64_t need = least[e] - row[e];  // x * stepX[e] >= need
            if (stepX[e] > 0)
                from = std::max(from, -FloorDiv(-need, stepX[e]));
            else if (stepX[e] < 0)
                to = std::min(to, FloorDiv(-need, -stepX[e]) + 1);
            else if (need > 0)
                to = 0;
        }
        if (from < to) {
            auto* out = reinterpret_cast<uint32_t*>(t.pixels + y * t.pitch) + x0;
            if (write) {
                FillSpan(out + from, to - from, flat);
            } else if (uniform) {
                BlendSpan(out + from, to - from, flat, alphaShift);
            } else {
                for (int64_t x = from; x < to; ++x) {
                    const int64_t w0 = row[0] + x * stepX[0], w1 = row[1] + x * stepX[1],
                                  w2 = row[2] + x * stepX[2];
                    const auto mix = [&](uint8_t c0, uint8_t c1, uint8_t c2) {
                        return static_cast<int>((w0 * c0 + w1 * c1 + w2 * c2) / area);
                    };
                    const uint32_t v = Pack(shift, mix(va.r, vb.r, vc.r), mix(va.g, vb.g, vc.g),
                                            mix(va.b, vb.b, vc.b), mix(va.a, vb.a, vc.a));
                    out[x] = blend ? BlendPixel(v, out[x], alphaShift) : v;
                }
            }
        }
        for (int e = 0; e < 3; ++e) row[e] += stepY[e];
    }
    return true;
}

}  // namespace engine
