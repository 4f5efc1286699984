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

GameObject* FindInScene(const Scene* scene, std::string_view rootName, std::string_view rest) {
    if (!scene) return nullptr;
    std::vector<GameObject*> roots;
    scene->GetRootGameObjects(roots);
    GameObject* fallback = nullptr;
    for (GameObject* r : roots) {
        if (r->name != rootName || r->IsDestroyPending()) continue;
        GameObject* found = r;
        if (!rest.empty()) {
            Transform* t = r->transform()->Find(rest);
            found = t ? t->gameObject() : nullptr;
        }
        if (!found) continue;
        // Prefer a live match: hidden copies of a screen may share the name.
        if (found->activeInHierarchy()) return found;
        if (!fallback) fallback = found;
    }
    return fallback;
}

}  // namespace

GameObject* UiPath::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* a = FindInScene(SceneManager::GetActiveScene(), rootName, rest);
    if (a && a->activeInHierarchy()) return a;
    GameObject* b = FindInScene(SceneManager::DontDestroyScene(), rootName, rest);
    if (b && (b->activeInHierarchy() || !a)) return b;
    return a;
}

UiPath::TapResult UiPath::Tap(std::string_view path) { return Tap(Find(path)); }

UiPath::TapResult UiPath::Tap(GameObject* element) {
    if (!element) return TapResult::NotFound;
    if (!element->activeInHierarchy()) return TapResult::Inactive;
    const auto* rt = element->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas || canvas->renderMode == RenderMode::WorldSpace) return TapResult::NotOnScreen;
    const Rect r = rt->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return TapResult::NotOnScreen;
    InputSystem* input = InputSystem::Current();
    if (!input) return TapResult::NoInput;
    const Vec2 at = r.Center();
    input->PointerDown(at);
    input->PointerUp(at);
    const GameObject* hit = EventSystem::Raycast(at);
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == element) return TapResult::Ok;
    return TapResult::Covered;
}

const char* UiPath::Describe(TapResult r) {
    switch (r) {
        case TapResult::Ok: return "ok";
        case TapResult::NotFound: return "no such UI element";
        case TapResult::Inactive: return "UI element is not active";
        case TapResult::NotOnScreen: return "UI element is not on a screen-space canvas";
        case TapResult::NoInput: return "no input system to tap with";
        case TapResult::Covered: return "UI element is covered by another element";
    }
    return "?";
}

}  // namespace engine
