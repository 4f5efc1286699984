/*
 * Keeps the registered scene builders and swaps the active scene. Loads requested during a frame
 * wait in a pending list that Tick walks, and Activate then destroys the old scene's objects and
 * runs the builder. The shared state has no lock, so calls belong on the main thread; only prepare
 * may run on another.
 */
#include "engine/core/SceneManager.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

struct PendingLoad {
    std::string name;
    std::unique_ptr<AsyncOperation> op;
    // Not valid when there is nothing to prepare, which Tick counts as ready.
    std::future<void> prepared;
    bool sync = false;
};

struct State {
    std::map<std::string, SceneManager::Definition> defs;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> dontDestroy;
    std::vector<PendingLoad> pending;
    std::vector<std::unique_ptr<AsyncOperation>> finished;  // kept so callers' pointers stay valid
};

State& S() {
    // Built on first use, so Register can be called from static initialisers in other files.
    static State s;
    return s;
}

}  // namespace

void SceneManager::Register(const std::string& name, Definition def) { S().defs[name] = std::move(def); }
bool SceneManager::IsRegistered(const std::string& name) { return S().defs.count(name) > 0; }

Scene* SceneManager::GetActiveScene() {
    State& s = S();
    if (!s.active) {
        s.active = std::make_unique<Scene>("Untitled");
        s.active->isLoaded = true;
    }
    return s.active.get();
}

Scene* SceneManager::DontDestroyScene() {
    State& s = S();
    if (!s.dontDestroy) {
        s.dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
        s.dontDestroy->isLoaded = true;
    }
    return s.dontDestroy.get();
}

// Neither path runs the definition's prepare step; only LoadSceneAsync does.
void SceneManager::LoadScene(const std::string& name) {
    Runtime* rt = Runtime::Get();
    if (!rt || !rt->InFrame()) {
        Activate(name);
        return;
    }
    PendingLoad p;
    p.name = name;
    p.op = std::make_unique<AsyncOperation>();
    p.sync = true;
    S().pending.push_back(std::move(p));
}

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
    State& s = S();
    PendingLoad p;
    p.name = name;
    p.op = std::make_unique<AsyncOperation>();
    auto it = s.defs.find(name);
    // An unknown name is still queued: Activate logs it again and leaves the current scene alone,
    // and the operation ends as done.
    if (it == s.defs.end()) {
        Log::Error("scene '" + name + "' is not registered");
    } else if (it->second.prepare) {
        p.prepared = std::async(Platform::AsyncLaunch(), it->second.prepare);
    }
    AsyncOperation* op = p.op.get();
    s.pending.push_back(std::move(p));
    return op;
}

void SceneManager::Tick() {
    State& s = S();
    for (size_t i = 0; i < s.pending.size();) {
        PendingLoad& p = s.pending[i];
        // A deferred preparation (no threads) is ready to run here, on the main thread.
        bool ready = !p.prepared.valid() ||
                     p.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
        if (ready) p.op->progress = 0.9f;
        if (ready && (p.sync || p.op->allowSceneActivation)) {
            // Rethrows whatever prepare threw; for a deferred future, this call is what runs
            // prepare.
            if (p.prepared.valid()) p.prepared.get();
            // Name and operation are taken out before Activate, because a builder may queue
            // another load and reallocate pending, which would leave p dangling.
            std::string name = p.name;
            std::unique_ptr<AsyncOperation> op = std::move(p.op);
            s.pending.erase(s.pending.begin() + static_cast<long>(i));
            Activate(name);
            op->progress = 1.0f;
            op->isDone = true;
            s.finished.push_back(std::move(op));
            continue;
        }
        ++i;
    }
}

void SceneManager::Activate(const std::string& name) {
    State& s = S();
    auto it = s.defs.find(name);
    if (it == s.defs.end()) {
        Log::Error("scene '" + name + "' is not registered");
        return;
    }
    Runtime* rt = Runtime::Get();
    if (s.active) rt->DestroyScene(s.active.get());
    s.active = std::make_unique<Scene>(name);
    rt->BeginBatch();
    it->second.build();
    // Set before EndBatch, so Awake and OnEnable handlers see a finished, loaded scene.
    s.active->isLoaded = true;
    rt->EndBatch();
}

// Waits for running preparations, and a deferred one runs here. Pointers returned by
// LoadSceneAsync end now, while the registered definitions stay.
void SceneManager::Reset() {
    State& s = S();
    for (auto& p : s.pending)
        if (p.prepared.valid()) p.prepared.wait();
    s.pending.clear();
    s.finished.clear();
    s.active.reset();
    s.dontDestroy.reset();
}

}  // namespace engine
