#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Canvas;

// Maps a canvas-unit point to the canvas after the scales of the element and its ancestors:
// p -> p * scale + offset (component-wise). Rotations do not move children.
struct UiSpace {
    Vec2 scale{1, 1};
    Vec2 offset;
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(const Rect& r) const {
        Vec2 a = Apply(r.Min()), b = Apply(r.Max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

// Placement of a UI element inside its parent's rectangle. Anchors are fractions of the parent
// (min = max: a point; apart: stretch), the pivot a fraction of the element itself, the anchored
// position the pivot's offset from the anchor reference point, and the size delta the size beyond
// the anchor span. All in canvas units; y grows upwards. The object's Transform local scale scales
// the element and its children about the pivot (that is what press and pop animations change).
// An object in a canvas without a RectTransform takes its parent's whole rectangle.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 mn, Vec2 mx) {
        anchorMin = mn;
        anchorMax = mx;
    }
    // Stretch over the whole parent with no margin.
    void Stretch();
    // Sets sizeDelta so the element is `size` wide/high whatever its anchors.
    void SetSize(Vec2 size);

    // Pure placement maths: this element's rectangle given its parent's (both unscaled canvas units).
    Rect RectInParent(const Rect& parent) const;
    Vec2 PivotInParent(const Rect& parent) const;

    // Computed through the chain of parents up to the canvas.
    Rect rect() const;           // size, with the origin at the pivot (x = -pivot.x * width …)
    Rect GetCanvasRect() const;  // canvas units, origin bottom-left of the canvas, scales applied
    Rect GetScreenRect() const;  // screen pixels for screen-space canvases; canvas units otherwise
    Vec2 GetScreenCenter() const { return GetScreenRect().Center(); }
    Canvas* GetCanvas() const;

    // Walks from the canvas down to `go` and gives its unscaled layout rect and the space it is
    // drawn in (its own scale included). False when `go` is not under a canvas.
    static bool Resolve(const GameObject* go, Rect& layout, UiSpace& space, Canvas** canvas);
    // One step of that walk: the layout rect of `go`; `space` becomes the one `go` is drawn in.
    static Rect Step(const GameObject* go, const Rect& parentLayout, UiSpace& space);
    static Rect Step(const GameObject* go, const RectTransform* rt, const Rect& parentLayout, UiSpace& space);
};

}  // namespace engine
