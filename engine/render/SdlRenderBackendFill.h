#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

// How SDL's software renderer would fill a list of untextured triangles, worked out ahead so the
// backend can fill fewer pixels for the same picture:
//  - SDL fills two consecutive triangles that make an upright one-colour rectangle as a blended
//    rectangle; the plan finds exactly the same pairs (same walk, same tests), so the backend can
//    fill the opaque ones without blending, which is several times cheaper and gives the same bytes;
//  - anything wholly under a later opaque rectangle is never seen and is dropped;
//  - the clear before it all is not needed when an opaque rectangle covers the whole target.
// No SDL here: the plan is plain data, built into buffers kept between frames.
class FillPlan {
  public:
    struct Op {
        enum Kind : uint8_t { Rect, Triangles };
        Kind kind;
        bool opaque;  // every vertex has alpha 255
        bool hidden = false;
        // A translucent rectangle SDL would fill as two blended triangles: each of its pixels is
        // blended once from a surface of its colour, which the backend can do in one copy.
        bool blendedPair = false;
        uint32_t run;  // ops of one run came from one SDL call before planning (see Build)
        // Triangles: a range of the index list. Rect: what SDL would fill, as the float rectangle it
        // is given and the colour.
        int firstIndex = 0, indexCount = 0;
        float x = 0, y = 0, w = 0, h = 0;
        Rgba8 color;
        // Pixels the op may write, [x0, x1) x [y0, y1): exact for rectangles, a margin round the
        // bounding box for triangles.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float area = 0;  // triangles: their area in pixels
    };

    // Smallest opaque rectangle that is tested as hiding what lies under it (pixels).
    static constexpr int MIN_OCCLUDER_AREA = 64 * 64;
    // Occluders kept while walking back (the largest so far): bounds the cost per op.
    static constexpr int MAX_OCCLUDERS = 8;

    // Plans `indexCount / 3` triangles. They are split into runs of opaque and of translucent
    // triangles in the given order (the backend fills each run with its own blend mode), and within a
    // run rectangles are paired the way SDL pairs them in one call. False (and no ops) when an index
    // lies outside the vertices.
    bool Build(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // Marks every op of [begin, end) that lies wholly under a later opaque rectangle of that range;
    // true when one opaque rectangle there covers the whole width x height target (so the clear
    // before it can be skipped).
    bool HideCovered(int width, int height, size_t begin = 0, size_t end = SIZE_MAX);

    const std::vector<Op>& Ops() const { return ops_; }
    // Pixels all visible ops may write, and all ops before hiding: the overdraw of the frame.
    int64_t VisibleArea(int width, int height, size_t begin = 0) const;
    int64_t TotalArea(int width, int height) const;
    // Visible pixels by how they are filled, for profiling.
    struct Split {
        int64_t opaqueRects = 0, blendedRects = 0, opaqueTriangles = 0, blendedTriangles = 0;
    };
    Split VisibleSplit(int width, int height, size_t begin = 0) const;

  private:
    void PlanRun(const Vertex* v, const int* indices, int begin, int end, bool opaque, uint32_t run);
    static Op NewOp(Op::Kind kind, bool opaque, uint32_t run, int first, int indexCount);
    void AddTriangle(const Vertex* v, const int* indices, int first, bool opaque, uint32_t run);
    std::vector<Op> ops_;
    std::vector<int> occluders_;  // op numbers
};

// A 32-bit surface SDL's software renderer draws into, as plain memory, for filling triangles straight
// into it: SDL would fill a blended triangle into a zeroed temporary surface of its whole box and
// blend all of that onto the target, and test every pixel of the box against its three edges.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // pixels that may change, [x0, x1) x [y0, y1)
    // Where each channel lies in a pixel value (bits). `blendShift`: the channel shifts of the
    // temporary surface SDL blends from (the target's format when that has alpha), whose alpha lane
    // is blended as SDL's blitter does; `writeShift`: the target's own, for opaque triangles written
    // without blending (alpha -1 when the target has none).
    int blendShift[4] = {0, 8, 16, 24};
    int writeShift[4] = {0, 8, 16, 24};
};

// SDL's blend of one pixel `src` of a temporary surface (alpha in the lane at `alphaShift`) onto
// `dst`, to the byte: nothing at alpha 0, a copy at 255, else per lane (s * a >> 8) + (d * (255 - a) >> 8)
// with the alpha lane's source taken at 255.
// Its two halves: the source's share of each lane at alpha `a`, and what is kept of `dst` (at
// `ia` = 255 - a).
inline uint32_t SourceShare(uint32_t src, uint32_t a, int alphaShift) {
    uint32_t s = 0;
    for (int k = 0; k < 32; k += 8) s |= ((((src >> k) & 0xff) * (k == alphaShift ? 255 : a)) >> 8) << k;
    return s;
}
inline uint32_t KeptShare(uint32_t dst, uint32_t ia) {
    const uint32_t lo = ((dst & 0x00ff00ff) * ia >> 8) & 0x00ff00ff;
    const uint32_t hi = (((dst >> 8) & 0x00ff00ff) * ia) & 0xff00ff00;
    return lo | hi;
}
inline uint32_t BlendPixel(uint32_t src, uint32_t dst, int alphaShift) {
    const uint32_t a = (src >> alphaShift) & 0xff;
    if (a == 0) return dst;
    if (a == 255) return src;
    return SourceShare(src, a, alphaShift) + KeptShare(dst, 255 - a);
}

// A colour as a pixel value with the given channel shifts (alpha left out at shift -1).
uint32_t PackColor(const int shift[4], Rgba8 color);

// Sets the pixels [x0, x1) x [y0, y1) of `target` (within its clip) to `value`, or blends `value` onto
// them as SDL blits a surface of one colour (its alpha lane at the target's `blendShift`).
void FillBox(const PixelTarget& target, int x0, int y0, int x1, int y1, uint32_t value, bool blend);

// Fills the triangle (a, b, c) into `target` exactly as SDL's software renderer fills a triangle it
// does not take as part of a rectangle: corners truncated to whole pixels, the pixel centres inside by
// the top-left rule, colours interpolated from the corners with SDL's integer rounding, and blended
// (`blend`) or written. False, with nothing filled, when a corner lies so far off the target that
// SDL's own integer arithmetic could overflow: leave those to SDL.
bool FillTriangle(const PixelTarget& target, const Vertex& a, const Vertex& b, const Vertex& c, bool blend);

}  // namespace engine
