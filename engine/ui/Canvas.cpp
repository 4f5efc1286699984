/*
 * Keeps a sorted, shared list of enabled root canvases and works out the scale between screen
 * pixels and canvas units. Enabling a root canvas lists it and sorts; disabling or destroying it
 * takes it out, with listed_ telling whether there is anything to remove.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    // While unlisted, only the number is stored; OnEnable sorts with it later.
    if (listed_) Resort();
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // With a 1080×1920 reference on a 1080×2400 screen this is min(1, 1.25) = 1, and CanvasRect is
    // then 1080×2400.
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
}

Rect Canvas::CanvasRect() const {
    if (renderMode == RenderMode::WorldSpace) {
        const auto* rt = GetComponent<RectTransform>();
        const Vec2 size = rt ? rt->sizeDelta : referenceResolution;
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // Puts the origin at the pivot: size 200×100 with pivot (0.5, 0.5) gives a corner at
        // (-100, -50).
        return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    const float k = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas::~Canvas() {
    if (listed_) std::erase(active_, this);
}

void Canvas::OnEnable() {
    // Tested only here, so reparenting an enabled canvas does not change its listing.
    if (!isRootCanvas()) return;
    if (active_.capacity() < 64) active_.reserve(64);
    // A fresh number on each enable puts a re-enabled canvas after others of equal order.
    enableSeq_ = ++seq_;
    active_.push_back(this);
    listed_ = true;
    Resort();
}

void Canvas::OnDisable() {
    if (!listed_) return;
    std::erase(active_, this);
    listed_ = false;
}

void Canvas::Resort() {
    // Insertion sort: a handful of canvases, nearly sorted, and no scratch memory.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->enableSeq_ < b->enableSeq_;
    };
    for (size_t i = 1; i < active_.size(); ++i) {
        Canvas* c = active_[i];
        size_t j = i;
        for (; j > 0 && before(c, active_[j - 1]); --j) active_[j] = active_[j - 1];
        active_[j] = c;
    }
}

}  // namespace engine
