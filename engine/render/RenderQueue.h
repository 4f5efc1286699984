#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderBackend;

// One frame of world drawing: renderers add projected primitives (triangle groups with a view
// depth), Flush sorts them far to near and submits everything in one geometry call. Buffers are
// kept between frames, so a steady scene allocates nothing.
class RenderQueue {
  public:
    struct RibbonPoint {
        Vec3 world;
        float width = 0.1f;  // world units
        Color color;
    };

    RenderQueue();
    void Begin(const Camera::View& view);
    const Camera::View& view() const { return view_; }

    // World point to pixels from the top-left; false outside the near and far planes.
    // Inline with the two below: every drawn point goes through them.
    bool Project(Vec3 world, Vec2& pixels, float& depth) const {
        NoteReach(world);
        const Vec3 v = view_.ToView(world);
        depth = v.z;
        if (v.z < view_.nearClip || v.z > view_.farClip) return false;
        pixels = view_.ViewToPixels(v);
        return true;
    }
    // Counts a world point towards the reach being measured, as Project does (for a shape drawing
    // points it projected on an earlier frame).
    void NoteReach(Vec3 world) const {
        if (reaching_) reach2_ = std::max(reach2_, (world - reachAnchor_).SqrMagnitude());
    }
    // Changes whenever a frame begins with a view unlike the one before (unique across queues), so a
    // shape may keep points it projected while the stamp stays.
    uint32_t ViewStamp() const { return viewStamp_; }

    // A primitive is the vertices and triangles added between BeginPrimitive and EndPrimitive.
    // Indices given to AddTriangle are relative to the primitive's first vertex.
    void BeginPrimitive(float depth, int sortingOrder = 0);
    int AddVertex(Vec2 p, Rgba8 c) {
        vertices_.push_back(Vertex{p.x, p.y, c.r, c.g, c.b, c.a, 0, 0});
        return static_cast<int>(vertices_.size() - primFirstVertex_ - 1);
    }
    void AddTriangle(int a, int b, int c) {
        const int base = static_cast<int>(primFirstVertex_);
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
    }
    void EndPrimitive();
    void CancelPrimitive();
    // Vertices and triangles (indices relative to the first of these vertices) into the open
    // primitive at once: a shape drawing again what it drew the frame before.
    void AddGeometry(const Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount);

    // Convex polygon in pixels, as a fan.
    void AddConvex(const Vec2* pixels, int count, Color color, float depth, int sortingOrder = 0);
    // A screen-facing regular polygon around a world point; radius in world units.
    void AddBillboard(Vec3 center, float radius, int sides, float rotationDeg, Color color,
                      int sortingOrder = 0);
    // A strip of quads through world points, widths in world units (lines, ropes, trails).
    void AddRibbon(const RibbonPoint* points, int count, int sortingOrder = 0);

    // Subtracted from the depth of every primitive added until changed: the renderer being drawn
    // asks to sort as if that much nearer (see Renderer::depthBias).
    void SetDepthBias(float bias) { depthBias_ = bias; }

    void Flush(RenderBackend& backend);

    // How far from `anchor` (world) the drawing added between these calls reaches, in world units;
    // negative when nothing was added. The render system culls by it on the next frames.
    void BeginReach(Vec3 anchor);
    float EndReach(float depthBias);

    // Everything added since a mark can be taken back (a shape drawn only to measure it).
    struct Mark {
        size_t vertices = 0, indices = 0, prims = 0;
    };
    Mark GetMark() const { return {vertices_.size(), indices_.size(), prims_.size()}; }
    void Rollback(const Mark& m);
    // What was added since `mark` (taken in the open primitive), indices relative to its first vertex.
    void CopyGeometrySince(const Mark& mark, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

    int PrimitiveCount() const { return static_cast<int>(prims_.size()); }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // Buffer capacities, to show that steady frames reuse memory.
    size_t CapacityBytes() const;
    // Primitives the last Flush had to move from where the frame before left them (0 when steady).
    int LastSortMoves() const { return lastSortMoves_; }

  private:
    struct Prim {
        float depth;
        int order;
        uint32_t seq;
        uint32_t firstIndex, indexCount;
    };
    Camera::View view_;
    uint32_t viewStamp_ = 0;
    static inline uint32_t s_viewStamps = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> sorted_;
    std::vector<Prim> prims_;
    // The vertices each primitive added, by the order it was added (prims_ before sorting), for
    // measuring reach: each vertex once instead of once per triangle using it.
    struct VertexRange {
        uint32_t first, count;
    };
    std::vector<VertexRange> primVertices_;
    // Sorting starts from the last frame's order (a steady scene is almost sorted already):
    // prevRank_[seq] is where last frame's primitive `seq` ended up.
    std::vector<uint32_t> prevRank_;
    std::vector<Prim> sortScratch_;
    std::vector<Vec2> scratchPx_;
    std::vector<float> scratchW_;
    bool open_ = false;
    uint32_t primFirstVertex_ = 0, primFirstIndex_ = 0;
    float primDepth_ = 0;
    float depthBias_ = 0;
    int primOrder_ = 0;
    bool reaching_ = false;
    Vec3 reachAnchor_;
    mutable float reach2_ = 0;  // farthest projected world point so far, squared
    size_t reachFirstPrim_ = 0;
    int lastSortMoves_ = 0;
    void SortPrims();
};

}  // namespace engine
