#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/common/HealthController.h"

namespace game {

// The hero. The full controller grows here; the game flow needs its instance and position, the
// level gives it its health.
class PlayerController : public engine::Component {
public:
    static PlayerController* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }

    HealthController* healthController = nullptr;  // set by the hero's template
    void SetMaxHealth(int maxHealth, int currentHealth) {
        if (healthController) healthController->SetMaxHealth(maxHealth, currentHealth);
    }

private:
    static inline engine::Ref<PlayerController> s_instance;
};

}  // namespace game
