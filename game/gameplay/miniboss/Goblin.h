/*
 * Declares the bomb-throwing boss, which adds a held bomb, an aim blend and a hoverboard to the
 * shared fight and overrides its area, strike, hit and death hooks.
 */
#pragma once
#include <string>

#include "game/gameplay/miniboss/MiniBossFight.h"

namespace engine {
class AimIK;
}

namespace game {

class BombGoblin;

// The hoverboard boss: charges its bar while the hero is in range, then throws two homing bombs.
class Goblin : public MiniBossFight {
  public:
    // The aim weight blended to while the hero is in the area; leaving blends back to 0.
    static constexpr float AIM_WEIGHT = 0.5f;
    static constexpr float THROW_PAUSE = 0.5f;
    static constexpr float REGROW_DURATION = 0.5f;

    engine::Ref<engine::GameObject> modelGoblin;
    engine::Ref<engine::GameObject> modelHoverboard;
    engine::Ref<engine::AimIK> animIK;
    // Parent of each new bomb; the boss's own transform serves when it is unset.
    engine::Ref<engine::GameObject> parentBomb;
    // When empty, no new bomb is grown after a throw.
    std::string bombTemplate;
    // The bomb the next release moment throws, replaced right after.
    engine::Ref<BombGoblin> bomb;
    // Let go together with `bomb` on death.
    engine::Ref<BombGoblin> bomb2;
    bool isAttacking = false;
    // True from the start of a throw clip until its release moment or a hit.
    bool isThrow = false;

    void OnEnable() override;
    void OnDisable() override;
    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    // The release moment of the throw clip.
    void TakeDamage() override;

  protected:
    engine::Transform* Figure() const override;
    engine::Routine HitReaction(engine::Vec3 direction) override;

    void OnEnterArea() override;
    void OnLeaveArea() override;

  private:
    engine::Routine AttackSequence() override;
    engine::Routine EndAttack();
    engine::Routine BlendIK(float to, engine::Transform* aim);
    void StartBlend(float to, engine::Transform* aim);

    engine::RoutineHandle endAttackRoutine_;
};

}  // namespace game
