/*
 * Creates scene objects, attaches components and keeps each object's effective active state in
 * step with its ancestors. SetActive and OnParentChanged both end in UpdateActiveInHierarchy,
 * which informs the Runtime about this object's components and then recurses into the children.
 * The free Destroy functions accept null and only queue the request with the Runtime.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime* rt = Runtime::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    GameObject* go = rt->NewObject(std::move(name), scene);
    if (parent) {
        go->transform_.SetParent(parent, false);
    }
    return go;
}

bool GameObject::IsGone(const Component* c) { return c->destroyPending_ || c->destroyed_; }

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer and the list entry are set before the Runtime sees the component, so
    // whatever registration or activation triggers can already reach the object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ComponentsChanged();
    Runtime* rt = Runtime::Get();
    rt->RegisterComponent(raw);
    if (activeInHierarchy_) rt->ActivateComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    UpdateActiveInHierarchy(!p || p->gameObject()->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this flag alone, so an unchanged result ends the walk. Enabling a child
    // under an inactive parent gives false && true = false and notifies nobody.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Runtime* rt = Runtime::Get();
    // Indexing with a fresh size() stays valid if a call adds a component and the vector
    // reallocates; stored iterators would not.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now)
            rt->ActivateComponent(c);
        else
            rt->DeactivateComponent(c);
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject_->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    if (p && p->gameObject()->scene_ != scene_) Runtime::Get()->MoveToScene(this, p->gameObject()->scene_);
    UpdateActiveInHierarchy(!p || p->gameObject()->activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view handler, std::string_view arg) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !c->enabled_) continue;
        // The call stands left of ||, so later components still get the message after one has
        // handled it.
        handled = c->OnMessage(handler, arg) || handled;
    }
    return handled;
}

void Destroy(GameObject* obj) {
    if (obj) Runtime::Get()->QueueDestroy(obj);
}
void Destroy(GameObject* obj, float delaySeconds) {
    if (obj) Runtime::Get()->QueueDestroyAfter(obj, delaySeconds);
}
void Destroy(Component* c) {
    if (c) Runtime::Get()->QueueDestroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->root();
    Runtime::Get()->MoveToScene(root->gameObject(), SceneManager::DontDestroyScene());
}

}  // namespace engine
