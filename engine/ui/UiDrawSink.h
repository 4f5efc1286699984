#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

// Emitted once before the draws of each canvas. Screen-space canvases give rectangles in screen
// pixels (origin bottom-left, y up). World-space canvases give them in canvas units; a canvas point
// (x, y) sits in the world at origin + axisX * x + axisY * y.
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float scaleFactor = 1;  // canvas units -> pixels (1 for world space)
    Vec3 origin;
    Vec3 axisX{1, 0, 0};
    Vec3 axisY{0, 1, 0};
};

// One image quad. `rotation` is degrees counter-clockwise about `pivot` (same space as `rect`).
// When `clipped`, only the part inside `clip` is drawn.
struct UiImageDraw {
    Rect rect;
    Color color;
    std::string_view sprite;  // empty: a plain coloured quad
    TextureId texture = 0;    // a backend picture stretched over the rect, tinted by color
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1, only for ImageType::Filled
    bool fillClockwise = true;
    bool preserveAspect = false;
    float rotation = 0;
    Vec2 pivot;
    bool clipped = false;
    Rect clip;
};

// One text block, laid out by the renderer inside `rect` (no best fit; overflow is allowed).
struct UiTextDraw {
    Rect rect;
    std::string_view utf8;
    float fontSize = 14;  // in the same units as rect
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float rotation = 0;
    Vec2 pivot;
    bool clipped = false;
    Rect clip;
};

// Implemented by the render backends (and by recording doubles in tests). Calls arrive canvas by
// canvas in drawing order, back to front; the strings are only valid during the call.
class UiDrawSink {
  public:
    virtual ~UiDrawSink() = default;
    virtual void BeginCanvas(const UiCanvasDraw& /*canvas*/) {}
    virtual void DrawImage(const UiImageDraw& image) = 0;
    virtual void DrawText(const UiTextDraw& text) = 0;
    virtual void EndCanvas() {}
};

// Size of a UTF-8 string at a font size, in the same units as the font size. The renderer installs
// one backed by its font (Text::SetMeasurer); until then a fixed-advance estimate is used.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual Vec2 Measure(std::string_view utf8, float fontSize) const = 0;
};

}  // namespace engine
