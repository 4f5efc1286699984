#pragma once
#include <string>

#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

class Bomb;

// Lobs bombs at the hero every 5 s while it is in range, growing a new one after each throw.
class BombNormalEnemy : public NormalEnemy {
  public:
    static constexpr float FIRST_THROW_DELAY = 1;
    static constexpr float THROW_DURATION = 1;
    static constexpr float THROW_RECOVERY = 4;
    static constexpr float REARM_DELAY = 1.5f;
    static constexpr float REARM_GROW = 0.5f;
    static constexpr float AIM_WEIGHT = 0.5f;

    std::string weaponTemplate;
    engine::Ref<Bomb> weapon;

    void SetCanAttack(bool value) override { SetAreaEnabled(attackArea.Get(), value); }
    void TakeDamage() override;
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    void OnEnable() override;

  protected:
    void SubscribeAreas() override;

  private:
    engine::Routine Rearm();
    engine::RoutineHandle attackRoutine_;
};

}  // namespace game
