/*
 * Keeps a value within a range, shows it by moving the anchors of the fill and the handle, and
 * sets it from the pointer. Pointer input becomes a fraction in SetFromPointer and passes through
 * SetNormalizedValue and SetValue to SetValueWithoutNotify, where the value is clamped and the
 * visuals updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float mn, float mx) {
    min_ = mn;
    // An inverted range collapses to its lower bound: 5 and 2 become 5 to 5.
    max_ = mx < mn ? mn : mx;
    SetValue(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    v = Mathf::Clamp(v, min_, max_);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * Mathf::Clamp01(n));
}

// At 3 in a range of 0 to 10 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed. The
// handle has both anchors at 0.3 or 0.7, so it moves without stretching along the axis.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        float& lo = horizontal ? mn.x : mn.y;
        float& hi = horizontal ? mx.x : mx.y;
        if (reversed)
            lo = 1 - n;
        else
            hi = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - n : n;
        Vec2 mn{0, 0}, mx{1, 1};
        (horizontal ? mn.x : mn.y) = at;
        (horizontal ? mx.x : mx.y) = at;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vec2 screenPos) {
    // Measured against the fill's parent because the fill's anchors are fractions of it; the fill
    // itself changes length with the value.
    const RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.Get()) {
        if (const Transform* p = fill->transform()->parent())
            area = p->gameObject()->GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->GetScreenRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    float n = horizontal ? (screenPos.x - r.x) / extent : (screenPos.y - r.y) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// Checked on each drag, so a slider locked in mid-drag stops following the pointer.
void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
