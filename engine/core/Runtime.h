#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// A subsystem that plugs into the frame loop (physics, animation, input, rendering, audio).
class RuntimeSystem {
  public:
    virtual ~RuntimeSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnLateFrame() {}
    virtual void OnRender() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
};

// The frame loop and the owner of every scene object. One frame:
// input -> fixed steps (FixedUpdate, WaitForFixedUpdate routines, physics + contacts) -> Update
// -> routines -> animation -> LateUpdate -> deferred destruction -> scene activation -> render.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    static Runtime* Get() { return current_; }

    void Frame(double realDelta);
    void AddSystem(RuntimeSystem* s);
    void RemoveSystem(RuntimeSystem* s);
    // Adds a system the runtime owns; it is freed after every object, when the runtime goes.
    RuntimeSystem* AdoptSystem(std::unique_ptr<RuntimeSystem> s);
    template <typename T>
    T* FindSystem() const {
        for (RuntimeSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Application focus: pause freezes nothing by itself; it is announced to every component.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    RoutineScheduler& Routines() { return routines_; }

    // Object bookkeeping (used by GameObject and Component).
    GameObject* NewObject(std::string name, Scene* scene);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void QueueDestroyAfter(GameObject* obj, float seconds);
    void FlushDestroy();
    void DestroyScene(Scene* scene);
    void MoveToScene(GameObject* root, Scene* scene);
    void FindObjectsInScene(const Scene* scene, std::vector<GameObject*>& roots) const;
    void FlushStarts();
    // While a batch is open, Awake/OnEnable of new or activated components wait for EndBatch, so a
    // template can set authored fields and place its objects first (as a loaded scene would).
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    size_t ObjectCount() const { return objects_.size(); }
    bool InFrame() const { return inFrame_; }

    template <typename T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && IsLive(c)) return t;
        return nullptr;
    }

    static bool IsLive(const Component* c);

  private:
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CallUpdate(int which);

    static inline Runtime* current_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Per update hook (fixed, update, late): components_ less those whose hook is the base no-op,
    // in the same order, so a frame does not walk every component three times.
    std::vector<Component*> hooked_[3];
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    struct Delayed {
        double at;
        uint32_t slot, gen;
    };
    std::vector<Delayed> delayed_;
    std::vector<RuntimeSystem*> systems_;
    std::vector<std::unique_ptr<RuntimeSystem>> ownedSystems_;
    RoutineScheduler routines_;
    bool paused_ = false;
    bool inFrame_ = false;
    bool componentsDirty_ = false;
    int batchDepth_ = 0;
    std::vector<Component*> batch_;
};

}  // namespace engine

#include "engine/core/Component.h"
