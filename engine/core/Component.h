#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a scene object. Hooks run in the documented frame order; a disabled
// component gets no Update calls but keeps its routines, a deactivated object loses them.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks note that they are not overridden, so the frame loop stops visiting them.
    virtual void FixedUpdate() { unusedHooks_ |= 1u; }
    virtual void Update() { unusedHooks_ |= 2u; }
    virtual void LateUpdate() { unusedHooks_ |= 4u; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

    // Animation events and other by-name calls arrive here; return true when handled.
    virtual bool OnMessage(std::string_view /*handler*/, std::string_view /*arg*/) { return false; }

    bool IsDestroyPending() const { return destroyPending_; }

    // Keeps a subscription until this component's next OnDisable (or its end): for components that
    // listen only while enabled. Subscribe in OnEnable; nothing to undo in OnDisable.
    void OwnWhileEnabled(Subscription s) { whileEnabled_.push_back(std::move(s)); }

  private:
    void EndEnabledSubscriptions() {
        for (size_t i = 0; i < whileEnabled_.size(); ++i) whileEnabled_[i].Reset();
        whileEnabled_.clear();
    }

    std::vector<Subscription> whileEnabled_;
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInHierarchy_ = false;  // OnEnable delivered and not yet OnDisable
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint8_t unusedHooks_ = 0;  // bit per update hook (fixed, update, late) found to be the base's
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
