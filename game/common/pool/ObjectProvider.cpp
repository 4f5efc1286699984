/*
 * Fills a pool with inactive copies and hands out the first free one, making another when all are
 * busy.
 */
#include "game/common/pool/ObjectProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "kit/debug/HBDebug.h"

namespace game {

void ObjectProvider::Start() {
    if (started_) return;
    started_ = true;
    objectPool.clear();
    // A negative poolSize would wrap to a huge size_t, so it counts as 0; the 8 spare places delay
    // regrowth.
    objectPool.reserve(static_cast<size_t>(poolSize > 0 ? poolSize : 0) + 8);
    for (int i = 0; i < poolSize; ++i) MakeCopy();
}

engine::GameObject* ObjectProvider::GetPooledObject() {
    // A request before Start (same frame the pool was made) still gets a copy.
    if (!started_) Start();
    for (auto& ref : objectPool) {
        engine::GameObject* go = ref.Get();
        // A copy stays free until the caller activates it, so two requests without activation in
        // between return the same object.
        if (go && !go->IsDestroyPending() && !go->activeInHierarchy()) return go;
    }
    return MakeCopy();
}

engine::GameObject* ObjectProvider::MakeCopy() {
    engine::GameObject* go = engine::Resources::Instantiate(objectTemplate);
    if (!go) {
        kit::HBDebug::LogError("ObjectProvider " + name() + ": no template named '" + objectTemplate + "'");
        return nullptr;
    }
    go->SetActive(false);
    objectPool.emplace_back(go);
    return go;
}

}  // namespace game
