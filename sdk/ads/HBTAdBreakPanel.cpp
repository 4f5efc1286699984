/*
 * Keeps a single notice object that Show creates or reactivates and Hide merely deactivates, so
 * repeated ad breaks reuse it.
 */
#include "sdk/ads/HBTAdBreakPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "sdk/platform/PlatformUtil.h"

namespace sdk {
namespace {

engine::Ref<engine::GameObject> g_instance;

}  // namespace

void HBTAdBreakPanel::Show() {
    if (engine::GameObject* go = g_instance.Get()) {
        go->SetActive(true);
        return;
    }
    // Orientation is judged only when the object is created; a later rotation keeps the same one.
    // Equal width and height choose the landscape template.
    const char* name = PlatformUtil::ScreenHeight() > PlatformUtil::ScreenWidth() ? PORTRAIT : LANDSCAPE;
    engine::GameObject* go = engine::Resources::Exists(name) ? engine::Resources::Instantiate(name) : nullptr;
    if (!go) go = engine::GameObject::Create(name);  // no authored look yet: an empty notice object
    // The object has to survive scene loads, or g_instance would lose it and the next Show would
    // build another.
    engine::DontDestroyOnLoad(go);
    g_instance = go;
}

void HBTAdBreakPanel::Hide() {
    if (engine::GameObject* go = g_instance.Get()) go->SetActive(false);
}

bool HBTAdBreakPanel::IsShown() {
    engine::GameObject* go = g_instance.Get();
    return go && go->activeSelf();
}

engine::GameObject* HBTAdBreakPanel::InstanceObject() {
    return g_instance.Get();
}

}  // namespace sdk
