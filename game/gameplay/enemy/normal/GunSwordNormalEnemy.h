/*
 * Declares an enemy that keeps separate state for sensing, shooting and cutting. The flags can be
 * set at the same time, so code that reads them has to choose an order.
 */
#pragma once
#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

class Gun;

// Shoots at middle range and swings a sword when the hero comes close.
class GunSwordNormalEnemy : public NormalEnemy {
  public:
    static constexpr float SWING_DURATION = 1;
    // Counted from the end of a swing, so swings start 1 + 3 = 4 s apart.
    static constexpr float SWING_RECOVERY = 3;
    static constexpr float AIM_WEIGHT = 0.75f;

    engine::Ref<Detect> feelArea;
    engine::Ref<Detect> swordArea;
    bool isPlayerInAreaFeel = false;
    engine::Ref<engine::AimIK> animIKGun;
    engine::Ref<Gun> gun;

    bool IsPlayerInAreaSwordAttack() const { return isPlayerInAreaSwordAttack; }
    bool IsPlayerInAreaGunAttack() const { return isPlayerInAreaGunAttack; }

    void SetCanAttack(bool value) override;
    void TakeDamage() override;
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    bool isPlayerInAreaSwordAttack = false;
    // The shot cycle holds a pointer to this flag, so it has to live as long as that routine.
    bool isPlayerInAreaGunAttack = false;
    const char* IdleAnim() const override;
    void SubscribeAreas() override;
    void StartDirectionAreas(Direction d) override;

  private:
    engine::Routine SwordSequence();
    // Holds the shot cycle or the sword cycle, never both; stop it before storing another.
    engine::RoutineHandle attackRoutine_;
};

}  // namespace game
