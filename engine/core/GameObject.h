#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A scene object: name, tag, layer (0–31), active flag, one transform and its components.
class GameObject : public Object {
public:
    // Created in the active scene (or the parent's scene), active, at the parent's origin.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyPending() const { return destroyPending_; }
    // Changes whenever a component is added to this object or starts leaving it; unique across
    // objects (0 only for an object that never had one), so a lookup remembered with it stays
    // good while the stamp is unchanged, even if the object's memory is later reused.
    uint32_t ComponentStamp() const { return componentStamp_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* c : transform_.children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends a by-name call to every component of this object (animation events, messages).
    bool SendMessage(std::string_view handler, std::string_view arg = {});

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> c);
    void ComponentsChanged() { componentStamp_ = ++s_componentStamps; }
    static bool IsGone(const Component* c);
    void OnParentChanged();
    void UpdateActiveInHierarchy(bool parentActive);

    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool gone_ = false;  // hooks delivered, freed at the end of the flush
    uint32_t componentStamp_ = 0;
    static inline uint32_t s_componentStamps = 0;
};

// Deferred: the object (and its children) goes at the end of the frame's updates.
void Destroy(GameObject* obj);
void Destroy(GameObject* obj, float delaySeconds);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
