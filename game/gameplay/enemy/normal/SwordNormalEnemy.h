#pragma once
#include "game/gameplay/enemy/normal/NormalEnemy.h"

namespace game {

// Notices the hero in three nested areas (feel, detect, attack) and cuts it with a sword that
// hurts and knocks it back.
class SwordNormalEnemy : public NormalEnemy {
  public:
    static constexpr float FIRST_SWING_DELAY = 1.5f;
    static constexpr float SWING_DURATION = 1;
    static constexpr float SWING_RECOVERY = 1.2f;

    engine::Ref<Detect> feelArea;
    engine::Ref<Detect> detectArea;
    bool isPlayerInAreaFeel = false;
    bool isPlayerInAreaDetect = false;

    void SetCanAttack(bool value) override;
    void FlipFace() override;
    void TakeDamage() override;
    void OnEnable() override;

  protected:
    void SubscribeAreas() override;
    void StartDirectionAreas(Direction d) override;

  private:
    void OnEnterFeel();
    void OnLeaveFeel();
    void OnEnterDetect();
    void OnLeaveDetect();
    void OnEnterAttack();
    void OnLeaveAttack();
    engine::Routine AttackSequence();

    engine::RoutineHandle attackRoutine_;
};

}  // namespace game
