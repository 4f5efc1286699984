#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// A pool of copies of one resource template. Copies are made inactive at the scene root; a copy is
// busy while it is active and returns by deactivating itself. An exhausted pool grows by one copy
// per request and never shrinks.
class ObjectProvider : public engine::Component {
  public:
    std::string objectTemplate;  // resource name of the template
    int poolSize = 2;
    std::vector<engine::Ref<engine::GameObject>> objectPool;

    // An inactive copy; the caller places and activates it. Null only when the template is unknown.
    engine::GameObject* GetPooledObject();

    void Start() override;

  private:
    engine::GameObject* MakeCopy();
    bool started_ = false;
};

// The per-kind pools: each keeps a static instance set when it wakes.
template <typename Self>
class ProviderOf : public ObjectProvider {
  public:
    static Self* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = static_cast<Self*>(this); }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }

  private:
    static inline engine::Ref<Self> s_instance;
};

}  // namespace game
