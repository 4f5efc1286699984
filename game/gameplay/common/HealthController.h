#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class GameObject;
}

namespace game {

// Hit points of the hero or an enemy. Health is never clamped below, so a heavy blow leaves it
// negative; listeners decide what zero means.
class HealthController : public engine::Component {
  public:
    int maxHealth = 100;
    int currentHealth = 100;
    bool isProtected = false;
    double graceUntil = -1;

    // (hitPoint, unit hitForce or zero, currentHealth after the hit, cause from Method)
    engine::UiEvent<engine::Vec3, engine::Vec3, int, std::string_view> OnTakeDamage;
    engine::UiEvent<int> OnHeal;

    int CurrentHealth() const { return currentHealth; }
    int MaxHealth() const { return maxHealth; }

    // `g` is whoever dealt the blow; it is accepted for callers and not used.
    void TakeDamage(engine::Vec3 hitPoint, engine::Vec3 hitForce, int damage, std::string_view enemy,
                    engine::GameObject* g = nullptr);
    void Heal(int amount);
    void SetProtected(bool protect) { isProtected = protect; }
    // No damage until the game clock reaches `gameTime` (a revived hero's grace), whatever
    // SetProtected says meanwhile.
    void ProtectUntil(double gameTime) { graceUntil = gameTime; }
    void SetMaxHealth(int max, int current) {
        maxHealth = max;
        currentHealth = current;
    }
};

}  // namespace game
