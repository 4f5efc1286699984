#pragma once
#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

class Gun;

// Stops and fires an aimed shot at the hero every 5 s while it is in range.
class GunNormalEnemy : public NormalEnemy {
  public:
    static constexpr float FIRST_SHOT_DELAY = 1;
    static constexpr float SHOT_DURATION = 1;
    static constexpr float SHOT_RECOVERY = 4;
    static constexpr float AIM_WEIGHT = 0.75f;

    engine::Ref<Gun> gun;

    void SetCanAttack(bool value) override { SetAreaEnabled(attackArea.Get(), value); }
    void TakeDamage() override;
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    void OnEnable() override;

    // Fires `gun` at the hero watched by `area`.
    static void FireAt(Gun* gun, const Detect* area);
    // The shot cycle: first shot 1 s in, then every 5 s while `*inRange`.
    static engine::Routine GunSequence(NormalEnemy* self, const bool* inRange);

  protected:
    void SubscribeAreas() override;

  private:
    engine::RoutineHandle attackRoutine_;
};

}  // namespace game
