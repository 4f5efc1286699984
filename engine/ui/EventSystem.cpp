/*
 * Finds the UI object under the pointer and turns the pointer state into enter, exit, down, drag,
 * up and click calls. Update lets only the current system run Process, which casts once with
 * Raycast, climbs from the hit to a listening object with FindHandler and delivers through Send.
 * Hover is settled before the buttons, and press_, drag_ and hover_ carry the chosen objects from
 * one pass to the next.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

struct Clip {
    bool on = false;
    Rect r;
};

// Rectangles that do not overlap give a zero size rather than a negative one.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Walks the tree parent first and overwrites best on each hit, so a child beats its parent and a
// later sibling an earlier one. space and clip are copies, which keeps one branch's scale and mask
// away from its siblings. The root skips Step because its layout is the canvas rectangle itself.
void CastTree(const GameObject* go, const Rect& parentLayout, UiSpace space, Vec2 p, Clip clip, bool root,
              Graphic*& best) {
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    const UiParts parts(go);
    // Drops the whole subtree, including nested groups that ignore their parents.
    if (parts.group && !parts.group->blocksRaycasts) return;
    const Rect layout = root ? parentLayout : RectTransform::Step(go, parts.rect, parentLayout, space);
    const Rect r = space.Apply(layout);
    if (parts.mask) {
        // Nested masks narrow the clip to their common area; the first one sets it outright, since
        // the default rectangle means nothing while on is false.
        clip.r = clip.on ? Intersect(clip.r, r) : r;
        clip.on = true;
        if (!clip.r.Contains(p)) return;  // nothing under a mask is hit outside it
    }
    if (Graphic* g = parts.RaycastTarget(); g && r.Contains(p)) best = g;  // later in drawing order is on top
    for (const Transform* c : go->transform()->children())
        CastTree(c->gameObject(), layout, space, p, clip, false, best);
}

template <typename I>
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyPending()) return true;
    return false;
}

template <typename... I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        if ((HasHandler<I>(t->gameObject()) || ...)) return t->gameObject();
    return nullptr;
}

// Handlers may add components or switch objects off while being told; index and re-check each time.
template <typename I, typename F>
void Send(GameObject* target, F&& call) {
    if (!target) return;
    const auto& list = target->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && c->isActiveAndEnabled() && !c->IsDestroyPending()) call(*h);
    }
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 px, Graphic** graphicOut) {
    const auto& canvases = Canvas::ActiveCanvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        const Canvas* c = canvases[i];
        if (c->renderMode == RenderMode::WorldSpace || !c->raycastable || !c->isActiveAndEnabled()) continue;
        const float k = c->scaleFactor();
        Graphic* best = nullptr;
        // The cast works in canvas units: at scale factor 2, pixel 960 is tested as 480.
        CastTree(c->gameObject(), c->CanvasRect(), {}, px / k, {}, true, best);
        if (best) {
            if (graphicOut) *graphicOut = best;
            return best->gameObject();
        }
    }
    if (graphicOut) *graphicOut = nullptr;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return Input::pointerPresent() && Raycast(Input::pointerPosition()) != nullptr;
}

void EventSystem::Awake() {
    if (!current_) current_ = this;
}

void EventSystem::OnEnable() {
    if (!current_) current_ = this;  // a second one takes over once the first is gone
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_.Reset();
}

// current_ is left alone, so a switched-off system keeps its place and a second one stays idle.
void EventSystem::OnDisable() {
    press_.Reset();
    drag_.Reset();
    hover_.Reset();
}

void EventSystem::Update() {
    if (!current_) current_ = this;
    if (current_ == this) Process();
}

void EventSystem::Process() {
    if (!Input::pointerPresent()) return;
    data_.position = Input::pointerPosition();
    data_.delta = Input::pointerDelta();
    data_.cancelled = false;
    GameObject* hit = Raycast(data_.position);
    data_.pointerCurrent = hit;

    // Either interface makes an object the hover target, so moving between two children of one
    // such object sends no exit or enter.
    GameObject* hoverNow = FindHandler<IPointerEnterHandler, IPointerExitHandler>(hit);
    if (hoverNow != hover_.Get()) {
        GameObject* old = hover_.Get();
        // Stored before the notices go out, so a handler that asks for hoveredObject() gets the
        // new one.
        hover_ = hoverNow;
        Send<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        Send<IPointerEnterHandler>(hoverNow, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }

    if (Input::state_.down) {
        GameObject* target = FindHandler<IPointerDownHandler, IPointerClickHandler>(hit);
        press_ = target;
        // Searched apart from the press target: a button can hold the press while a parent that
        // handles drags receives the movement.
        drag_ = FindHandler<IDragHandler>(hit);
        data_.pressPosition = data_.position;
        data_.pointerPress = target;
        Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
        return;
    }
    if (Input::state_.held && (data_.delta.x != 0 || data_.delta.y != 0)) {
        GameObject* d = drag_.Get();
        Send<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
    if (Input::state_.up) {
        GameObject* target = press_.Get();
        // The target is kept in a local for the notices below, while pressedObject() already
        // reports no press to the handlers.
        press_.Reset();
        drag_.Reset();
        data_.pointerPress = target;
        data_.cancelled = Input::state_.cancelled;
        Send<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        // Searches for click handlers alone. If a child that handles only pointer-down took the
        // press from a clickable parent, this finds the parent, which is not the target, and no
        // click is sent.
        if (target && !data_.cancelled && FindHandler<IPointerClickHandler>(hit) == target)
            Send<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        data_.pointerPress = nullptr;
    }
}

}  // namespace engine
