/*
 * Collects a scene's root objects through the current runtime, or nothing without one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace engine {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    if (Runtime* rt = Runtime::Get()) rt->FindObjectsInScene(this, out);
}

}  // namespace engine
