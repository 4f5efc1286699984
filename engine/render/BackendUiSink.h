#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiDrawSink.h"

namespace engine {

class RenderBackend;

// Turns UI draw calls into backend geometry and text. Sprites are procedural: a name with "circle",
// "disc" or "dot" draws an ellipse, one with "round" or "panel" a rounded rectangle, anything else
// a plain quad. Fills (horizontal, vertical, radial) and clipping are cut into the geometry itself.
// World-space canvases are projected through the camera view given for the frame.
class BackendUiSink : public UiDrawSink, public TextMeasurer {
  public:
    explicit BackendUiSink(RenderBackend& backend);

    // The camera for world-space canvases this frame; null skips them. Called once a frame, before
    // the frame's canvases: it also starts the frame's pass over the remembered images.
    void SetView(const Camera::View* view) {
        view_ = view;
        imageSeq_ = 0;
    }

    void BeginCanvas(const UiCanvasDraw& canvas) override;
    void DrawImage(const UiImageDraw& image) override;
    void DrawText(const UiTextDraw& text) override;
    void EndCanvas() override;

    Vec2 Measure(std::string_view utf8, float fontSize) const override;

    enum class SpriteShape { Quad, Rounded, Ellipse, Pill, Triangle };
    static SpriteShape ShapeOf(std::string_view sprite);

    // Screen-space images whose geometry was taken from the frame before, this frame.
    int ReusedImages() const { return reusedImages_; }

  private:
    // The geometry one screen-space image produced last frame, at the same place in the frame's
    // sequence of images. Drawn again unchanged when the image asks for exactly the same.
    struct CachedImage {
        UiImageDraw draw;  // draw.sprite is left empty: `sprite` holds the text
        std::string sprite;
        int screenHeight = 0;
        bool valid = false;
        std::vector<Vertex> vertices;
        std::vector<int> indices;  // relative to the image's first vertex
    };
    static constexpr size_t MAX_CACHED_IMAGES = 2048;
    bool SameImage(const CachedImage& c, const UiImageDraw& d) const;
    void BuildImage(const UiImageDraw& d, CachedImage* store);
    void StoreImage(CachedImage& c, const UiImageDraw& d, size_t firstVertex, size_t firstIndex);
    void Flush(TextureId texture = 0);
    bool Map(Vec2 canvasPoint, Vec2& pixels) const;
    void BuildOutline(const UiImageDraw& d);
    void ClipHalfPlane(Vec2 normal, float offset);  // keeps points with dot(p, normal) <= offset
    void BuildRadial(const UiImageDraw& d);
    void EmitTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color, const UiImageDraw& d);
    float PixelsPerUnitAt(Vec2 canvasPoint) const;

    RenderBackend& backend_;
    const Camera::View* view_ = nullptr;
    UiCanvasDraw canvas_;
    bool world_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> outline_, work_, tris_, clipped_, clipWork_;
    std::vector<Vec2> texturePoints_;  // canvas point of each vertex of a textured image
    std::vector<CachedImage> imageCache_;
    size_t imageSeq_ = 0;
    int reusedImages_ = 0;
};

}  // namespace engine
