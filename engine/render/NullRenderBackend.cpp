/*
 * Counts draw requests instead of rendering them, and answers text measurement by arithmetic.
 * BeginFrame resets the per-frame counters while framesBegun keeps growing, so totals read after a
 * frame describe that frame alone.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

namespace engine {

// The minimum of 1 keeps a division by width or height, such as an aspect ratio, from hitting
// zero.
NullRenderBackend::NullRenderBackend(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

void NullRenderBackend::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void NullRenderBackend::BeginFrame(Color) {
    ++framesBegun;
    drawCallCount = 0;
    triangleCount = 0;
    verticesSubmitted = 0;
    textsSubmitted = 0;
}

void NullRenderBackend::DrawGeometry(const Vertex*, int vertexCount, const int* indices, int indexCount,
                                     TextureId) {
    ++drawCallCount;
    verticesSubmitted += vertexCount;
    // Without indices the vertices themselves are taken in threes: 6 vertices count as 2
    // triangles.
    triangleCount += (indices ? indexCount : vertexCount) / 3;
}

void NullRenderBackend::SetClip(const Rect*) {}

void NullRenderBackend::DrawText(std::string_view, int, Color, Vec2) {
    ++textsSubmitted;
}

// A fixed-advance estimate: layout stays deterministic without a font file.
Vec2 NullRenderBackend::MeasureText(std::string_view utf8, int sizePx) {
    // ASCII counts 1 and other characters 2: one Latin letter and one Chinese character at 20 px
    // make 3 units, so 30 wide and 24 high.
    int glyphs = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) glyphs += c < 0x80 ? 1 : 2;
    return {static_cast<float>(glyphs) * static_cast<float>(sizePx) * 0.5f,
            static_cast<float>(sizePx) * 1.2f};
}

}  // namespace engine
