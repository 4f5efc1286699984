#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Scenes are C++ builders registered by name. A builder may have a preparation step that runs on
// a worker thread during a background load (reading data files); the build itself runs on the
// main thread when the scene is activated.
class SceneManager {
public:
    struct Definition {
        std::function<void()> prepare;  // worker thread; touches no scene objects
        std::function<void()> build;    // main thread; creates the scene's objects
    };

    static void Register(const std::string& name, Definition def);
    static bool IsRegistered(const std::string& name);

    // Replaces the active scene at the end of this frame (or at once when no frame is running).
    static void LoadScene(const std::string& name);
    static AsyncOperation* LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static Scene* DontDestroyScene();

    // Runtime hooks.
    static void Tick();  // advances background loads and activates finished ones
    static void Reset();

private:
    static void Activate(const std::string& name);
};

}  // namespace engine
