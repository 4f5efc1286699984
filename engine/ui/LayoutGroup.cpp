/*
 * Each layout pass rebuilds the child list, measures this element and passes its size to Arrange,
 * which positions the children through Place.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Gather() {
    children_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->IsDestroyPending()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) children_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutNow() {
    const auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Gather();
    const Rect r = self->rect();
    Arrange({r.width, r.height});
}

void LayoutGroup::Place(RectTransform* c, float x, float y, float w, float h) {
    // With both anchors at one point, sizeDelta is the full size. For x 10, y 20, size 100 by 40
    // and a central pivot, the anchored position is (60, -40).
    c->anchorMin = c->anchorMax = {0, 1};
    c->sizeDelta = {w, h};
    c->anchoredPosition = {x + c->pivot.x * w, -(y + (1 - c->pivot.y) * h)};
}

Vec2 LayoutGroup::SizeOf(const RectTransform* c) {
    const Rect r = c->rect();
    return {r.width, r.height};
}

}  // namespace engine
