#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiTypes.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree. Screen-space canvases cover the whole screen. With ScaleWithScreenSize the
// scale factor is min(screen width / reference width, screen height / reference height): the whole
// reference area (1080×1920 portrait) always fits, and on a screen of another shape the canvas gets
// longer along the spare axis instead of showing bars — there is no letterbox in the UI, so elements
// anchored to an edge sit on the real screen edge and centred ones stay centred.
// World-space canvases take their size from their own RectTransform (sizeDelta, pivot) in canvas
// units and are placed by their Transform (scale it down to turn canvas units into metres).
// A Canvas under another Canvas is part of the outer one and has no sorting of its own.
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Component> worldCamera;  // kept for screen-space camera canvases; drawing ignores it
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float constantScaleFactor = 1;
    bool raycastable = true;  // screen-space canvases take part in UI ray casts

    // Leaves the live list also when destroyed without a disable (re-enabled during a teardown).
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    float scaleFactor() const;
    // In canvas units: (0, 0, screen / scaleFactor) for screen space, the RectTransform's rect
    // (origin at its pivot) for world space.
    Rect CanvasRect() const;
    bool isRootCanvas() const;

    // Live root canvases, lowest sorting order first; equal orders keep the order they were enabled in.
    static const std::vector<Canvas*>& ActiveCanvases() { return active_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Resort();
    int sortingOrder_ = 0;
    uint64_t enableSeq_ = 0;
    bool listed_ = false;
    static inline std::vector<Canvas*> active_;
    static inline uint64_t seq_ = 0;
};

}  // namespace engine
