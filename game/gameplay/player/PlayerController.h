#pragma once
#include "engine/core/Component.h"

namespace game {

// The hero. The full controller grows here; the game flow needs its instance and position.
class PlayerController : public engine::Component {
public:
    static PlayerController* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }

private:
    static inline engine::Ref<PlayerController> s_instance;
};

}  // namespace game
