#pragma once
#include "engine/core/Resources.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

class Axe;

// Throws axes at the hero from a distance and grows a new one after each throw; may start hidden
// in a wooden crate, popping up 2 s out of every 7 s until the crate breaks.
class AxeNormalEnemy : public NormalEnemy {
  public:
    static constexpr float FIRST_THROW_DELAY = 1;
    static constexpr float THROW_DURATION = 1;
    static constexpr float THROW_RECOVERY = 4;
    static constexpr float REARM_DELAY = 1.5f;
    static constexpr float REARM_GROW = 0.5f;
    static constexpr float AIM_WEIGHT = 0.5f;

    bool isInWoodenCrate = false;
    std::string weaponTemplate;  // template name of the thrown axe
    engine::Ref<Axe> weapon;

    void SetCanAttack(bool value) override;
    void TakeDamage() override;
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    void BreakWoodenCrate() override;
    engine::Routine ActionSequenceInWoodenCrate();
    void ThrowAxe(engine::Vec3 throwPos, engine::Vec3 targetPos);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void SubscribeAreas() override;
    bool Patrols() const override { return isMovable && !isInWoodenCrate; }

  private:
    void OnEnterAttack();
    void OnLeaveAttack();
    engine::Routine Rearm();

    engine::RoutineHandle attackRoutine_;
    engine::RoutineHandle crateRoutine_;
};

}  // namespace game
