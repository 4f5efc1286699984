#pragma once
#include "game/gameplay/objects/ThrownWeapon.h"

namespace game {

// The axe enemy's axe: strikes 10 at the first victim in reach, then switches itself off.
class Axe : public ThrownWeapon {
  public:
    static constexpr int DAMAGE = 10;
    static constexpr float SPIN = 450;

    void DeactivateAxe() { Deactivate(); }

  protected:
    void OnFlightEnd() override { DeactivateAxe(); }
    void Strike(engine::Vec3 point) override;
    float SpinSpeed() const override { return SPIN; }
};

}  // namespace game
