/*
 * Drives each frame and carries components from Awake through Start and the updates to OnDestroy.
 * Activation runs Awake and OnEnable at once, or at EndBatch, and queues Start, which FlushStarts
 * runs ahead of the fixed and Update passes. Destruction has two phases: the QueueDestroy calls
 * only mark and queue, then FlushDestroy runs the handlers and frees the memory. Between flushes,
 * the raw pointers in the component lists and queues therefore keep pointing at existing objects.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Each value is both an index into hooked_ and a bit position in unusedHooks_.
enum { kFixed, kUpdate, kLate };

Runtime::Runtime() {
    current_ = this;
    Time::Reset();
    objects_.reserve(1024);
    components_.reserve(4096);
    for (auto& list : hooked_) list.reserve(4096);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(256);
    batch_.reserve(256);
}

// Queues only roots, because DestroyNow takes the children along. The scenes go after the objects,
// which hold raw Scene pointers.
Runtime::~Runtime() {
    // Everything still alive goes through OnDisable/OnDestroy, as on quitting.
    routines_.Clear();
    for (auto& o : objects_)
        if (!o->transform()->parent()) QueueDestroy(o.get());
    FlushDestroy();
    SceneManager::Reset();
    if (current_ == this) current_ = nullptr;
}

bool Runtime::IsLive(const Component* c) {
    return c->isActiveAndEnabled();
}

void Runtime::AddSystem(RuntimeSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
// Only takes the system out of the frame loop; one passed to AdoptSystem stays allocated in
// ownedSystems_.
void Runtime::RemoveSystem(RuntimeSystem* s) {
    std::erase(systems_, s);
}

RuntimeSystem* Runtime::AdoptSystem(std::unique_ptr<RuntimeSystem> s) {
    RuntimeSystem* raw = s.get();
    ownedSystems_.push_back(std::move(s));
    AddSystem(raw);
    return raw;
}

GameObject* Runtime::NewObject(std::string name, Scene* scene) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject* go = objects_.back().get();
    go->scene_ = scene;
    return go;
}

// A new component joins all three hook lists; CallUpdate takes it off a list once the matching
// unusedHooks_ bit is set.
void Runtime::RegisterComponent(Component* c) {
    components_.push_back(c);
    for (auto& list : hooked_) list.push_back(c);
}

void Runtime::ActivateComponent(Component* c) {
    if (batchDepth_ > 0) {
        batch_.push_back(c);
        return;
    }
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have disabled or destroyed the component or deactivated its object, so everything
    // is tested again.
    if (c->enabled_ && !c->enabledInHierarchy_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) {
        // Set before the handler, so that a nested activation from inside OnEnable does not call
        // it a second time.
        c->enabledInHierarchy_ = true;
        c->OnEnable();
        if (!c->started_) QueueStart(c);
    }
}

void Runtime::DeactivateComponent(Component* c) {
    if (c->enabledInHierarchy_) {
        c->enabledInHierarchy_ = false;
        c->OnDisable();
        c->EndEnabledSubscriptions();
    }
    // Runs even when the component was not enabled, and after OnDisable so that routines started
    // there are covered too.
    routines_.StopAll(c);
}

void Runtime::EndBatch() {
    // The depth is already zero when the loop below runs, so ActivateComponent acts at once
    // instead of queuing the component again.
    if (--batchDepth_ > 0) return;
    // Awake and OnEnable of everything the batch made, in creation order, before any Start.
    for (size_t i = 0; i < batch_.size(); ++i) ActivateComponent(batch_[i]);
    batch_.clear();
}

void Runtime::QueueStart(Component* c) {
    pendingStart_.push_back(c);
}

void Runtime::FlushStarts() {
    // Start may enable further components; the size is read anew each turn, so they start in this
    // same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component disabled before its Start is dropped here, and ActivateComponent queues it
        // again when it is next enabled. One queued twice is stopped by started_.
        if (!c || c->started_ || c->destroyed_ || !c->enabledInHierarchy_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Runtime::CallUpdate(int which) {
    std::vector<Component*>& list = hooked_[which];
    // For kLate, which is 2, the bit is 1 << 2 = 4.
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    bool unused = false;
    // The count is fixed up front, so components registered by a hook wait for the next pass.
    // Indexing is needed because such a registration can reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabledInHierarchy_ || c->destroyed_) continue;
        switch (which) {
            case kFixed:
                c->FixedUpdate();
                break;
            case kUpdate:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
        }
        unused = unused || (c->unusedHooks_ & bit) != 0;
    }
    // Erasing waits until the loop is over, since removing entries during it would shift the
    // indexes and skip components.
    if (unused) std::erase_if(list, [bit](const Component* c) { return c && (c->unusedHooks_ & bit) != 0; });
}

void Runtime::Frame(double realDelta) {
    inFrame_ = true;
    Time::BeginFrame(realDelta);
    MainThread::Drain();
    for (RuntimeSystem* s : systems_) s->OnInput();

    const int steps = Time::TakeFixedSteps();
    for (int k = 0; k < steps; ++k) {
        Time::BeginFixedStep();
        // Repeated in each step, so an object created in one fixed step gets its Start before the
        // next step's FixedUpdate.
        FlushStarts();
        CallUpdate(kFixed);
        routines_.ResumeFixed();
        for (RuntimeSystem* s : systems_) s->OnFixedStep(Time::fixedDeltaTime);
        Time::EndFixedStep();
    }

    // Also covers frames in which no fixed step was due.
    FlushStarts();
    CallUpdate(kUpdate);
    routines_.ResumeFrame();
    for (RuntimeSystem* s : systems_) s->OnAnimate(Time::deltaTime());
    CallUpdate(kLate);
    FlushDestroy();
    SceneManager::Tick();
    for (RuntimeSystem* s : systems_) s->OnLateFrame();
    // Lowered before rendering, so a LoadScene called from OnRender activates at once instead of
    // waiting for Tick.
    inFrame_ = false;
    for (RuntimeSystem* s : systems_) s->OnRender();
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Indexed because a handler may add components, which can reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->enabledInHierarchy_ && !c->destroyed_) c->OnApplicationPause(paused);
    }
    for (RuntimeSystem* s : systems_) s->OnApplicationPause(paused);
}

void Runtime::QueueDestroy(GameObject* obj) {
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

void Runtime::QueueDestroy(Component* c) {
    if (c->destroyPending_ || c->destroyed_) return;
    c->destroyPending_ = true;
    if (c->gameObject_) c->gameObject_->ComponentsChanged();
    destroyComponentQueue_.push_back(c);
}

// Keeps slot and generation rather than a pointer, since the object may be gone before the time
// comes. The delay counts game time: asked at 10.0 with 2.5 seconds, it falls due at 12.5, later
// in real time if the time scale is below 1.
void Runtime::QueueDestroyAfter(GameObject* obj, float seconds) {
    delayed_.push_back({Time::time() + seconds, obj->Slot(), obj->Generation()});
}

// OnDisable comes first, then OnDestroy, which is skipped if Awake never ran. The component is
// only marked here; FlushDestroy frees it.
void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->gameObject_) c->gameObject_->ComponentsChanged();
    DeactivateComponent(c);
    if (c->awoken_) c->OnDestroy();
    c->EndSubscriptions();
    c->destroyed_ = true;
    componentsDirty_ = true;
}

void Runtime::DestroyNow(GameObject* obj) {
    // Children arrive here without passing through QueueDestroy, so the mark is set again for the
    // final erase in FlushDestroy. gone_ makes the queue loop skip an object already taken down
    // with its parent.
    obj->destroyPending_ = true;
    obj->gone_ = true;
    // Children first leave with their parent.
    auto& kids = obj->transform_.children_;
    // Ends because each child removes itself from this list in its own DestroyNow call.
    while (!kids.empty()) {
        GameObject* child = kids.back()->gameObject_;
        DestroyNow(child);
    }
    for (size_t i = 0; i < obj->components_.size(); ++i) DestroyComponentNow(obj->components_[i].get());
    obj->EndSubscriptions();
    obj->activeInHierarchy_ = false;
    if (Transform* p = obj->transform_.parent_) {
        std::erase(p->children_, &obj->transform_);
        obj->transform_.parent_ = nullptr;
        Transform::InvalidateWorldCache();
    }
    obj->scene_ = nullptr;
    componentsDirty_ = true;
}

void Runtime::FlushDestroy() {
    if (!delayed_.empty()) {
        const double now = Time::time();
        for (size_t i = 0; i < delayed_.size();) {
            if (delayed_[i].at <= now) {
                if (auto* o = static_cast<GameObject*>(Object::Resolve(delayed_[i].slot, delayed_[i].gen)))
                    QueueDestroy(o);
                // The last entry fills the gap and i stays put, so the moved entry is checked
                // next. The order of delayed_ is not kept.
                delayed_[i] = delayed_.back();
                delayed_.pop_back();
            } else {
                ++i;
            }
        }
    }
    if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
    // Handlers may destroy more while we go; index loops pick those up too.
    for (size_t i = 0; i < destroyComponentQueue_.size(); ++i) DestroyComponentNow(destroyComponentQueue_[i]);
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        GameObject* o = destroyQueue_[i];
        if (!o->gone_) DestroyNow(o);
    }
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    routines_.Sweep();
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    // The raw pointer lists are purged first, while the components whose destroyed_ they read
    // still exist. The owning vectors release the memory after that.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (auto& list : hooked_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::erase_if(batch_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_) {
        // A pending object is erased whole below, and its components go with it.
        if (o->destroyPending_) continue;
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

// Matches on roots and flushes at once, so anything already queued from other scenes is destroyed
// here as well.
void Runtime::DestroyScene(Scene* scene) {
    for (auto& o : objects_)
        if (o->scene_ == scene && !o->transform_.parent_) QueueDestroy(o.get());
    FlushDestroy();
}

// Every object stores its own scene_, so the whole subtree is relabelled. DestroyScene on the
// former scene then passes the root over.
void Runtime::MoveToScene(GameObject* root, Scene* scene) {
    root->scene_ = scene;
    for (Transform* c : root->transform_.children_) MoveToScene(c->gameObject_, scene);
}

// Appends to roots without clearing it, and leaves out objects already queued for destruction.
void Runtime::FindObjectsInScene(const Scene* scene, std::vector<GameObject*>& roots) const {
    for (auto& o : objects_)
        if (o->scene_ == scene && !o->transform_.parent_ && !o->destroyPending_) roots.push_back(o.get());
}

}  // namespace engine
