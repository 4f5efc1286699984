/*
 * Turns anchors, pivot and size delta into rectangles. Resolve collects the parents up to the
 * outermost canvas and then walks back down with Step, which yields two separate results: an
 * unscaled layout rectangle, and a UiSpace that gathers the local scales. The rectangle queries
 * are built on Resolve and nothing is cached, so a change to a parent shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetSize(Vec2 size) {
    // The anchor span is only known against the parent; take it from the live parent rect.
    Rect parent{};
    UiSpace space;
    Canvas* canvas = nullptr;
    const Transform* up = transform()->parent();
    if (up && Resolve(up->gameObject(), parent, space, &canvas)) {
        const Vec2 span{parent.width * (anchorMax.x - anchorMin.x),
                        parent.height * (anchorMax.y - anchorMin.y)};
        // Anchors 0 to 1 in a parent 800 wide span 800, so a width of 600 is stored as -200.
        sizeDelta = size - span;
    } else {
        // Without a canvas rect() also reports sizeDelta as the size, so the two agree.
        sizeDelta = size;
    }
}

// For a parent from 0 to 400, anchors 0.25 and 0.75, size delta 20 and a central pivot, the
// anchors lie at 100 and 300, the size is 220, the pivot is at 200 and the left edge at 90.
Rect RectTransform::RectInParent(const Rect& parent) const {
    const Vec2 a0{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vec2 a1{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const Vec2 size = (a1 - a0) + sizeDelta;
    const Vec2 pivotPos{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x,
                        a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

Vec2 RectTransform::PivotInParent(const Rect& parent) const {
    Rect r = RectInParent(parent);
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

Rect RectTransform::Step(const GameObject* go, const Rect& parentLayout, UiSpace& space) {
    return Step(go, go->GetComponent<RectTransform>(), parentLayout, space);
}

Rect RectTransform::Step(const GameObject* go, const RectTransform* rt, const Rect& parentLayout,
                         UiSpace& space) {
    const Rect layout = rt ? rt->RectInParent(parentLayout) : parentLayout;
    const Vec2 p = rt ? Vec2{layout.x + layout.width * rt->pivot.x, layout.y + layout.height * rt->pivot.y}
                      : layout.Center();
    const Vec3 s = go->transform()->localScale();
    if (s.x != 1 || s.y != 1) {
        // Scaling about p maps q to q * s + (p - p * s), which then passes through the parent's
        // space. From an identity space, p = 100 and s = 0.5 give offset 50, so the pivot stays at
        // 100. The offset must be updated before the scale, as it needs the parent's scale.
        space.offset = {(p.x - p.x * s.x) * space.scale.x + space.offset.x,
                        (p.y - p.y * s.y) * space.scale.y + space.offset.y};
        space.scale = {space.scale.x * s.x, space.scale.y * s.y};
    }
    return layout;
}

bool RectTransform::Resolve(const GameObject* go, Rect& layout, UiSpace& space, Canvas** canvasOut) {
    // Chain from the outermost canvas down to go; UI trees are shallow.
    std::array<const GameObject*, 64> chain{};
    size_t n = 0, rootIndex = SIZE_MAX;
    Canvas* root = nullptr;
    // Does not stop at the first canvas: a later match replaces it, so a nested canvas is laid out
    // like an ordinary element.
    for (const Transform* t = go->transform(); t && n < chain.size(); t = t->parent()) {
        chain[n] = t->gameObject();
        if (auto* c = chain[n]->GetComponent<Canvas>()) {
            root = c;
            rootIndex = n;
        }
        ++n;
    }
    if (!root) return false;
    space = {};
    layout = root->CanvasRect();
    // Starts just below the root, whose rectangle comes from CanvasRect and whose own scale is not
    // applied. If go is the root itself, no step runs.
    for (size_t i = rootIndex; i-- > 0;) layout = Step(chain[i], layout, space);
    if (canvasOut) *canvasOut = root;
    return true;
}

Rect RectTransform::rect() const {
    Rect layout;
    UiSpace space;
    if (!Resolve(gameObject(), layout, space, nullptr))
        return {-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
    return {-layout.width * pivot.x, -layout.height * pivot.y, layout.width, layout.height};
}

Rect RectTransform::GetCanvasRect() const {
    Rect layout;
    UiSpace space;
    if (!Resolve(gameObject(), layout, space, nullptr)) return {};
    return space.Apply(layout);
}

Rect RectTransform::GetScreenRect() const {
    Rect layout;
    UiSpace space;
    Canvas* canvas = nullptr;
    if (!Resolve(gameObject(), layout, space, &canvas)) return {};
    Rect r = space.Apply(layout);
    if (canvas->renderMode == RenderMode::WorldSpace) return r;
    // Canvas units to pixels, the reverse of the division in EventSystem::Raycast.
    const float k = canvas->scaleFactor();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
