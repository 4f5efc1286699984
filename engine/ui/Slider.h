#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill rect (its anchors span 0..normalised along
// the direction) and an optional handle. Pressing or dragging sets the value from the pointer,
// measured across the fill rect's parent (or the slider itself when it has no fill rect).
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float mn, float mx);
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPos);

    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
