/*
 * Gathers a frame's triangles in pixel space and hands them to the backend in one call, far to
 * near within a sorting order. Begin sets the view and empties the buffers, the Add methods append
 * vertices and indices, and Flush sorts the primitives and strings their index runs together while
 * the vertices stay put. The resulting order is remembered to make the next frame's sort cheap.
 * BeginReach and EndReach bracket a stretch of submissions to measure how far it extends from an
 * anchor; both must come before Flush, which reorders prims_ but not primVertices_.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"

namespace engine {

RenderQueue::RenderQueue() {
    vertices_.reserve(8192);
    indices_.reserve(16384);
    sorted_.reserve(16384);
    prims_.reserve(1024);
    primVertices_.reserve(1024);
    prevRank_.reserve(1024);
    sortScratch_.reserve(1024);
    scratchPx_.reserve(256);
    scratchW_.reserve(256);
}

namespace {
// Compared exactly, field by field: a field left out here would let renderers reuse projections
// made for a different view.
bool SameView(const Camera::View& a, const Camera::View& b) {
    return a.position == b.position && a.r0 == b.r0 && a.r1 == b.r1 && a.r2 == b.r2 &&
           a.pxPerX == b.pxPerX && a.pxPerY == b.pxPerY && a.tanHalfFov == b.tanHalfFov &&
           a.aspect == b.aspect && a.width == b.width && a.height == b.height && a.nearClip == b.nearClip &&
           a.farClip == b.farClip;
}
}  // namespace

void RenderQueue::Begin(const Camera::View& view) {
    // Zero means no view has been set yet. An unchanged view keeps its stamp, which is what lets
    // renderers reuse their work across frames.
    if (viewStamp_ == 0 || !SameView(view, view_)) viewStamp_ = ++s_viewStamps;
    view_ = view;
    // prevRank_ is left alone, because SortPrims needs the last frame's order.
    vertices_.clear();
    indices_.clear();
    prims_.clear();
    primVertices_.clear();
    open_ = false;
}

void RenderQueue::BeginPrimitive(float depth, int sortingOrder) {
    open_ = true;
    primFirstVertex_ = static_cast<uint32_t>(vertices_.size());
    primFirstIndex_ = static_cast<uint32_t>(indices_.size());
    // A positive bias brings a primitive nearer and so draws it later: depth 10 with a bias of 0.5
    // sorts as 9.5.
    primDepth_ = depth - depthBias_;
    primOrder_ = sortingOrder;
}

void RenderQueue::AddGeometry(const Vertex* v, size_t vertexCount, const int* idx, size_t indexCount) {
    // Incoming indices count from the first vertex passed here, stored ones from the start of
    // vertices_.
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(first + idx[i]);
}

void RenderQueue::CopyGeometrySince(const Mark& m, std::vector<Vertex>& vertices,
                                    std::vector<int>& indices) const {
    // The reverse of AddGeometry: after a mark at 100 vertices, index 102 is saved as 2, and
    // replayed at 250 it becomes 252. Geometry added after the mark must not refer to vertices
    // before it.
    vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(m.vertices), vertices_.end());
    indices.clear();
    const int base = static_cast<int>(m.vertices);
    for (size_t i = m.indices; i < indices_.size(); ++i) indices.push_back(indices_[i] - base);
}

void RenderQueue::EndPrimitive() {
    if (!open_) return;
    open_ = false;
    uint32_t count = static_cast<uint32_t>(indices_.size()) - primFirstIndex_;
    // Without triangles no record is made; the vertices stay in the buffer, unreferenced.
    if (count == 0) return;
    // seq is the place in submission order, dense from 0, which SortPrims relies on to index
    // prevRank_. prims_ and primVertices_ must grow in step, since EndReach reads both with one
    // index.
    prims_.push_back(
        Prim{primDepth_, primOrder_, static_cast<uint32_t>(prims_.size()), primFirstIndex_, count});
    primVertices_.push_back(
        VertexRange{primFirstVertex_, static_cast<uint32_t>(vertices_.size()) - primFirstVertex_});
}

void RenderQueue::CancelPrimitive() {
    if (!open_) return;
    open_ = false;
    vertices_.resize(primFirstVertex_);
    indices_.resize(primFirstIndex_);
}

void RenderQueue::AddConvex(const Vec2* px, int count, Color color, float depth, int sortingOrder) {
    if (count < 3 || color.a <= 0.0f) return;
    Rgba8 c = ToRgba8(color);
    BeginPrimitive(depth, sortingOrder);
    for (int i = 0; i < count; ++i) AddVertex(px[i], c);
    // A fan from corner 0 fits convex shapes only; on a concave one it could spill outside the
    // outline.
    for (int i = 1; i + 1 < count; ++i) AddTriangle(0, i, i + 1);
    EndPrimitive();
}

void RenderQueue::AddBillboard(Vec3 center, float radius, int sides, float rotationDeg, Color color,
                               int sortingOrder) {
    Vec2 c;
    float depth;
    if (color.a <= 0.0f || !Project(center, c, depth)) return;
    float r = radius * view_.PixelsPerUnit(depth);
    if (r < 0.25f) return;
    sides = std::clamp(sides, 3, 64);
    Rgba8 col = ToRgba8(color);
    BeginPrimitive(depth, sortingOrder);
    // Stepping a unit vector round by a fixed rotation: two trig calls per shape, not per corner.
    float a0 = rotationDeg * Mathf::Deg2Rad, step = 2.0f * Mathf::PI / static_cast<float>(sides);
    float dx = std::cos(a0), dy = std::sin(a0), cs = std::cos(step), sn = std::sin(step);
    for (int i = 0; i < sides; ++i) {
        // Pixel y grows downwards, so the sine is subtracted to keep angles counter-clockwise.
        AddVertex({c.x + dx * r, c.y - dy * r}, col);
        // nx holds the new x until dy has been worked out from the old one.
        float nx = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = nx;
    }
    for (int i = 1; i + 1 < sides; ++i) AddTriangle(0, i, i + 1);
    EndPrimitive();
}

void RenderQueue::AddRibbon(const RibbonPoint* pts, int count, int sortingOrder) {
    if (count < 2) return;
    scratchPx_.resize(static_cast<size_t>(count));
    scratchW_.resize(static_cast<size_t>(count));
    float depthSum = 0;
    for (int i = 0; i < count; ++i) {
        float d;
        // No primitive is open yet, so a point that fails to project drops the whole ribbon with
        // nothing to undo.
        if (!Project(pts[i].world, scratchPx_[i], d)) return;
        scratchW_[i] = pts[i].width * 0.5f * view_.PixelsPerUnit(d);
        depthSum += d;
    }
    BeginPrimitive(depthSum / static_cast<float>(count), sortingOrder);
    int emitted = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 prev = scratchPx_[static_cast<size_t>(std::max(i - 1, 0))];
        Vec2 next = scratchPx_[static_cast<size_t>(std::min(i + 1, count - 1))];
        Vec2 dir = (next - prev).Normalized();
        // Neighbours on the same pixel give no direction, and without one the strip would shrink
        // to zero width here.
        if (dir.SqrMagnitude() == 0.0f) dir = {1, 0};
        Vec2 n{-dir.y, dir.x};
        // Miter at inner points so the strip keeps its width through bends (capped at sharp turns).
        float scale = 1.0f;
        if (i > 0 && i + 1 < count) {
            // n is square to the line between the neighbours, the other normal to the incoming
            // segment, and their dot product is the cosine of the angle between them. A
            // right-angle bend with equal arms gives 0.707 and a scale of 1.41; the floor of 0.5
            // caps the scale at 2.
            Vec2 d0 = (scratchPx_[i] - prev).Normalized();
            if (d0.SqrMagnitude() > 0.0f)
                scale = 1.0f / std::max(0.5f, std::fabs(Vec2::Dot(n, Vec2{-d0.y, d0.x})));
        }
        Vec2 off = n * (scratchW_[i] * scale);
        Rgba8 c = ToRgba8(pts[i].color);
        AddVertex(scratchPx_[i] + off, c);
        AddVertex(scratchPx_[i] - off, c);
        if (i > 0) {
            int b = emitted - 2;
            // b and b + 1 are the previous point's pair, b + 2 and b + 3 this one's: at i = 1 the
            // triangles are 0, 1, 2 and 1, 3, 2.
            AddTriangle(b, b + 1, b + 2);
            AddTriangle(b + 1, b + 3, b + 2);
        }
        emitted += 2;
    }
    EndPrimitive();
}

void RenderQueue::Rollback(const Mark& m) {
    open_ = false;
    // The min keeps resize from growing a buffer that is already shorter than the mark.
    vertices_.resize(std::min(m.vertices, vertices_.size()));
    indices_.resize(std::min(m.indices, indices_.size()));
    prims_.resize(std::min(m.prims, prims_.size()));
    primVertices_.resize(prims_.size());
}

void RenderQueue::BeginReach(Vec3 anchor) {
    reaching_ = true;
    reachAnchor_ = anchor;
    reach2_ = 0;
    reachFirstPrim_ = prims_.size();
}

float RenderQueue::EndReach(float depthBias) {
    reaching_ = false;
    // A negative result tells "nothing was added" from a reach of 0.
    if (prims_.size() == reachFirstPrim_) return -1.0f;
    // Points placed in pixels (radii, outlines) are taken back to view space at their primitive's
    // depth; the projected world points above already count exactly.
    const Vec3 a = view_.ToView(reachAnchor_);
    const float sx = 2.0f / view_.width, sy = 2.0f / view_.height;
    const float tx = view_.tanHalfFov * view_.aspect, ty = view_.tanHalfFov;
    float far2 = reach2_;
    for (size_t p = reachFirstPrim_; p < prims_.size(); ++p) {
        const Prim& prim = prims_[p];
        // Undoes the subtraction in BeginPrimitive, so the caller must pass the bias these
        // primitives were submitted with.
        const float z = prim.depth + depthBias;
        const float kx = z * tx, ky = z * ty;
        const VertexRange range = primVertices_[p];
        for (uint32_t i = range.first; i < range.first + range.count; ++i) {
            const Vertex& v = vertices_[i];
            // Pixels become -1 to 1, then scale by the view's half extent at this depth: x = 600
            // in a view 800 wide gives 0.5, half-way to the right edge.
            const Vec3 b{(v.x * sx - 1.0f) * kx, (1.0f - v.y * sy) * ky, z};
            far2 = std::max(far2, (b - a).SqrMagnitude());
        }
    }
    return std::sqrt(far2);
}

size_t RenderQueue::CapacityBytes() const {
    return vertices_.capacity() * sizeof(Vertex) + (indices_.capacity() + sorted_.capacity()) * sizeof(int) +
           (prims_.capacity() + sortScratch_.capacity()) * sizeof(Prim) +
           primVertices_.capacity() * sizeof(VertexRange) +
           scratchPx_.capacity() * sizeof(Vec2) + scratchW_.capacity() * sizeof(float) +
           prevRank_.capacity() * sizeof(uint32_t);
}

namespace {
// Far to near (painter's order); submission order breaks ties so frames are stable. A strict total
// order (seq is unique), so any sorting method gives the same sequence.
bool DrawnBefore(int aOrder, float aDepth, uint32_t aSeq, int bOrder, float bDepth, uint32_t bSeq) {
    // Sorting order outranks distance: order 1 at depth 50 is drawn over order 0 at depth 2.
    if (aOrder != bOrder) return aOrder < bOrder;
    if (aDepth != bDepth) return aDepth > bDepth;
    return aSeq < bSeq;
}
}  // namespace

void RenderQueue::SortPrims() {
    auto before = [](const Prim& a, const Prim& b) {
        return DrawnBefore(a.order, a.depth, a.seq, b.order, b.depth, b.seq);
    };
    const size_t n = prims_.size();
    const size_t prev = prevRank_.size();
    lastSortMoves_ = 0;
    // Laid out in last frame's order (primitives new this frame after the rest), an insertion sort
    // only moves what changed places. A frame that changed much (a cut, the camera turning, a
    // renderer earlier in the list drawing more or fewer parts) runs out of budget and is sorted
    // afresh.
    bool sorted = false;
    if (prev > 0 && n > 1) {
        sortScratch_.clear();
        // UINT32_MAX marks an empty slot. Old ranks fill 0 to prev - 1 and new primitives use
        // their own seq from prev up, so no two share a slot. With prevRank_ {2, 0, 1} and four
        // primitives, the layout by seq is 1, 2, 0, 3.
        sortScratch_.resize(prev + n, Prim{0, 0, UINT32_MAX, 0, 0});
        for (const Prim& p : prims_) sortScratch_[p.seq < prev ? prevRank_[p.seq] : p.seq] = p;
        size_t out = 0;
        for (size_t i = 0; i < sortScratch_.size(); ++i)
            if (sortScratch_[i].seq != UINT32_MAX) sortScratch_[out++] = sortScratch_[i];
        sortScratch_.resize(out);
        size_t budget = 8 * n;
        sorted = true;
        for (size_t i = 1; i < n && sorted; ++i) {
            const Prim p = sortScratch_[i];
            size_t j = i;
            while (j > 0 && before(p, sortScratch_[j - 1])) {
                sortScratch_[j] = sortScratch_[j - 1];
                --j;
                if (--budget == 0) {
                    // The shifting happens in the scratch copy, so giving up half-way leaves
                    // prims_ whole for std::sort.
                    sorted = false;
                    break;
                }
            }
            sortScratch_[j] = p;
            if (j != i) ++lastSortMoves_;
        }
        if (sorted) prims_.swap(sortScratch_);
    }
    if (!sorted) {
        std::sort(prims_.begin(), prims_.end(), before);
        lastSortMoves_ = static_cast<int>(n);
    }
    prevRank_.resize(n);
    // Primitives are matched between frames by submission number alone. A poor match costs time
    // but does not change the resulting order.
    for (size_t i = 0; i < n; ++i) prevRank_[prims_[i].seq] = static_cast<uint32_t>(i);
}

void RenderQueue::Flush(RenderBackend& backend) {
    if (open_) EndPrimitive();
    if (prims_.empty()) {
        // With no order to start from, the next frame that has primitives is sorted afresh.
        prevRank_.clear();
        return;
    }
    SortPrims();
    sorted_.clear();
    for (const Prim& p : prims_)
        sorted_.insert(sorted_.end(), indices_.begin() + p.firstIndex,
                       indices_.begin() + p.firstIndex + p.indexCount);
    backend.DrawGeometry(vertices_.data(), static_cast<int>(vertices_.size()), sorted_.data(),
                         static_cast<int>(sorted_.size()));
}

}  // namespace engine
