#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace game {

class ShieldNormalEnemy;

// The carried shield: bounces the hero back without hurting either side, at most once per half
// second of real time, and falls away as a loose piece when its owner dies.
class Shield : public engine::Component {
  public:
    static constexpr float BOUNCE_INTERVAL = 0.5f;
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    engine::Ref<ShieldNormalEnemy> shieldNormalEnemy;
    bool isActivate = true;
    float lastTimeHit = -1000;

    void Release();
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The carried shield is kinematic like the hero, so their meeting arrives as a trigger entry.
    void OnTriggerEnter(engine::Collider* other) override;
    // Whether a touch at `point` comes from the carrier's shielded side while the shield is carried.
    bool Covers(engine::Vec3 point) const;
    // Bounces the hero touching the shield (or the carrier on its shielded side); a touch within
    // the bounce interval of the last one is ignored.
    void Bounce(engine::GameObject* other, engine::Vec3 point);

  private:
    engine::Routine BackHit(ShieldNormalEnemy* owner);
};

}  // namespace game
