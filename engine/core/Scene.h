#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and the objects whose root was created in it.
class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    bool isLoaded = false;
    // Root objects, in creation order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
};

// Progress of a background scene load. Loading stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

}  // namespace engine
