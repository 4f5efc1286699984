#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// Where frames go: a window, an offscreen surface or nowhere. Coordinates are pixels from the
// top-left of the target.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual bool IsOk() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Triangles given by index triples into `vertices`; untextured when `texture` is 0.
    virtual void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                              TextureId texture = 0) = 0;
    // Limits drawing to a pixel rectangle until cleared with null.
    virtual void SetClip(const Rect* pixels) = 0;
    // Draws UTF-8 text with its top-left corner at `topLeft`.
    virtual void DrawText(std::string_view utf8, int sizePx, Color color, Vec2 topLeft) = 0;
    // Width and line height of UTF-8 text in pixels.
    virtual Vec2 MeasureText(std::string_view utf8, int sizePx) = 0;
    virtual void EndFrame() = 0;

    // Window events; false once the user asked to quit.
    virtual bool PumpEvents() { return true; }
    // An RGBA image (rows top to bottom) as a texture for DrawGeometry; 0 where the backend keeps none.
    virtual TextureId CreateTexture(int /*width*/, int /*height*/, const uint8_t* /*rgba*/) { return 0; }
    // Replaces a texture's pixels with an image of the size it was created with.
    virtual void UpdateTexture(TextureId /*id*/, const uint8_t* /*rgba*/) {}
    virtual void DestroyTexture(TextureId /*id*/) {}
    // Writes the last frame as PNG; false (with a log line) where the backend keeps no pixels.
    virtual bool SavePng(const std::string& /*path*/) { return false; }

    // Counters since BeginFrame, for tests and the frame overlay.
    int drawCallCount = 0;
    int triangleCount = 0;
};

}  // namespace engine
