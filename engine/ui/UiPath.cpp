/*
 * Resolves slash-separated object names to a GameObject and can tap the result through the input
 * system. Find searches the roots of the active scene and then those of the persistent one, first
 * by exact child path and, if that gives nothing, through descendants at any depth. Tap works out
 * the element's pixel rectangle, sends a press and release at its centre and then raycasts there
 * to learn what lies on top.
 */
#include "engine/ui/UiPath.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Live matches win over hidden ones: hidden copies of a screen may share the name.
struct Match {
    GameObject* active = nullptr;
    GameObject* any = nullptr;
    // Only the first active and the first hidden candidate are kept, so the order of scenes, roots
    // and children decides between equals.
    void Offer(GameObject* g) {
        if (g->activeInHierarchy()) {
            if (!active) active = g;
        } else if (!any) {
            any = g;
        }
    }
    GameObject* Best() const { return active ? active : any; }
};

void LooseBelow(const Transform* from, std::string_view rest, Match& m);

// Every descendant of `from` named `name`, in hierarchy order, continues the search with `tail`.
void LooseDescendants(const Transform* from, std::string_view name, std::string_view tail, Match& m) {
    for (const Transform* c : from->children()) {
        // An active match cannot be beaten, so the walk ends; a hidden one lets it go on.
        if (m.active) return;
        if (c->gameObject()->IsDestroyPending()) continue;
        if (c->gameObject()->name == name) LooseBelow(c, tail, m);
        LooseDescendants(c, name, tail, m);
    }
}

void LooseBelow(const Transform* from, std::string_view rest, Match& m) {
    if (rest.empty()) {
        m.Offer(from->gameObject());
        return;
    }
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const std::string_view tail =
        slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    LooseDescendants(from, name, tail, m);
}

void Search(const Scene* scene, std::string_view rootName, std::string_view rest, bool loose, Match& m) {
    if (!scene) return;
    std::vector<GameObject*> roots;
    scene->GetRootGameObjects(roots);
    for (GameObject* r : roots) {
        if (r->name != rootName || r->IsDestroyPending()) continue;
        if (loose) {
            LooseBelow(r->transform(), rest, m);
        } else if (rest.empty()) {
            m.Offer(r);
        } else if (Transform* t = r->transform()->Find(rest)) {
            m.Offer(t->gameObject());
        }
    }
}

}  // namespace

GameObject* UiPath::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // Outer slashes are gone by now: "/HomeCanvas/Play/" searches for root "HomeCanvas" and rest
    // "Play", and a path of slashes alone finds nothing.
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (bool loose : {false, true}) {
        Match m;
        Search(SceneManager::GetActiveScene(), rootName, rest, loose, m);
        Search(SceneManager::DontDestroyScene(), rootName, rest, loose, m);
        // A hidden exact match is returned here too, before the loose round gets a chance to find
        // an active one deeper down.
        if (GameObject* g = m.Best()) return g;
    }
    return nullptr;
}

UiPath::TapResult UiPath::Tap(std::string_view path) {
    return Tap(Find(path));
}

UiPath::TapResult UiPath::Tap(GameObject* element) {
    if (!element) return TapResult::NotFound;
    if (!element->activeInHierarchy()) return TapResult::Inactive;
    Rect layout;
    UiSpace space;
    Canvas* canvas = nullptr;
    if (!RectTransform::Resolve(element, layout, space, &canvas) ||
        canvas->renderMode == RenderMode::WorldSpace)
        return TapResult::NotOnScreen;
    const float k = canvas->scaleFactor();
    const Rect c = space.Apply(layout);
    // From canvas units to pixels: x 100 and width 40 at scale 2 become 200 and 80, which puts the
    // centre at x 240.
    const Rect r{c.x * k, c.y * k, c.width * k, c.height * k};
    if (r.width <= 0 || r.height <= 0) return TapResult::NotOnScreen;
    InputSystem* input = InputSystem::Current();
    if (!input) return TapResult::NoInput;
    const Vec2 at = r.Center();
    input->PointerDown(at);
    input->PointerUp(at);
    const GameObject* hit = EventSystem::Raycast(at);
    // The ray may hit a child of the element, such as its label, so the parents of the hit are
    // climbed; meeting the element on the way counts as a hit.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == element) return TapResult::Ok;
    return TapResult::Covered;
}

const char* UiPath::Describe(TapResult r) {
    switch (r) {
        case TapResult::Ok:
            return "ok";
        case TapResult::NotFound:
            return "no such UI element";
        case TapResult::Inactive:
            return "UI element is not active";
        case TapResult::NotOnScreen:
            return "UI element is not on a screen-space canvas";
        case TapResult::NoInput:
            return "no input system to tap with";
        case TapResult::Covered:
            return "UI element is covered by another element";
    }
    return "?";
}

}  // namespace engine
