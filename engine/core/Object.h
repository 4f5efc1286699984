#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

// Base of everything that lives in a scene. Each object owns a slot in a registry; a slot's
// generation changes when its object is freed, which is how weak references know it is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // Stable for the life of the object, unique across the process.
    uint64_t GetInstanceID() const { return instanceId_; }

    static Object* Resolve(uint32_t slot, uint32_t generation);

    // Keeps a subscription until this object is destroyed (see Event::AddListener(owner, fn)).
    void Own(Subscription s) { owned_.push_back(std::move(s)); }
    // Ends the owned subscriptions now; the runtime calls it right after OnDestroy, so nothing
    // reaches an object between its OnDestroy and its end.
    void EndSubscriptions() {
        // Reset in place, so an object switched on and off again reuses the storage.
        for (size_t i = 0; i < owned_.size(); ++i) owned_[i].Reset();
        owned_.clear();
    }

private:
    std::vector<Subscription> owned_;
    uint32_t slot_;
    uint32_t generation_;
    uint64_t instanceId_;
};

// Weak handle to a scene object or component. Reads as missing once the object is freed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) {  // NOLINT: implicit by design, like a nullable object reference
        if (p) {
            slot_ = p->Slot();
            gen_ = p->Generation();
        }
    }
    T* Get() const {
        if (gen_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, gen_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { gen_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;  // 0 = never set
};

}  // namespace engine
