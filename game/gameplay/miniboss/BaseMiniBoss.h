#pragma once
#include "game/gameplay/enemy/BaseEnemy.h"

namespace game {

// Base of the bosses: every hit that does not kill raises OnGetHit (the grapple line lets go), and
// the attack machinery is the attack area itself.
class BaseMiniBoss : public BaseEnemy {
  public:
    engine::UiEvent<> OnGetHit;

    void GetHit(engine::Vec3 /*hitPoint*/, engine::Vec3 /*direction*/) override { OnGetHit.Invoke(); }
    void SetCanAttack(bool value) override;
    void SetWakeUp(bool value) override {
        IsWakeUp = value;
        SetCanAttack(value);
    }
};

}  // namespace game
