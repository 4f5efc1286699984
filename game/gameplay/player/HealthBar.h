#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Image;
}

namespace game {

class HealthController;

// The bar over the hero: invisible until the health changes, then fades in, drains (red) or grows
// (white) to the new value and fades out again.
class HealthBar : public engine::Component {
  public:
    HealthController* healthController = nullptr;
    engine::Image* oldHealth = nullptr;
    engine::Image* newHealth = nullptr;
    engine::Image* frame = nullptr;
    float maxHealth = 100, currentHealth = 100, lastHealth = 100;
    float speed = 1;
    float fadeSpeed = 2;

    void Init();
    void SetHealthData(float max, float current);


  private:
    void OnTakeDamage(int health);
    void OnHeal(int health);
    engine::Routine DamageSequence();
    engine::Routine HealSequence();
    void SetAlpha(float a);
    float FrameAlpha() const;
    float Ratio(float health) const;

    engine::Ref<HealthController> subscribed_;
    engine::Subscription damage_, heal_;
};

}  // namespace game
