#pragma once
#include "engine/core/Component.h"

namespace game {

// The hero. The full controller grows here; the game flow needs its instance and position, the
// level its health, the camera whether it is flying.
class PlayerController : public engine::Component {
public:
    static PlayerController* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }

    bool isMove = false;  // flying along the line
    int maxHealth = 10, currentHealth = 10;
    void SetMaxHealth(int max, int current) {
        maxHealth = max;
        currentHealth = current;
    }

private:
    static inline engine::Ref<PlayerController> s_instance;
};

}  // namespace game
