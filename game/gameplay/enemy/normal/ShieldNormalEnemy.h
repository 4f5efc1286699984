#pragma once
#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

class Shield;

// Never attacks: stops and raises its shield when the hero comes near. The shield bounces the
// flung hero; a touch on the open side hurts the enemy like any other.
class ShieldNormalEnemy : public NormalEnemy {
  public:
    static constexpr float BACK_HIT_SPEED = 2;
    static constexpr float BACK_HIT_DURATION = 0.5f;

    engine::Ref<Shield> shield;

    void SetCanAttack(bool value) override { SetAreaEnabled(attackArea.Get(), value); }
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    // The block reaction, run by the shield.
    void BackHitStart();
    void BackHitEnd();
    void OnEnable() override;
    // The hero meeting the body on the shielded side has met the shield: it bounces and the
    // carrier is unhurt, whichever of the two touches is reported first.
    void OnCollisionEnter(const engine::Collision& collision) override;

  protected:
    void SubscribeAreas() override;

  private:
    engine::RoutineHandle sequenceA_, sequenceB_;
};

}  // namespace game
