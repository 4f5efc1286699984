#pragma once
#include "game/gameplay/objects/ThrownWeapon.h"

namespace game {

// The bomb enemy's bomb: explodes where its arc ends (or at its thrower when batted back),
// hurting the first victim within the blast radius.
class Bomb : public ThrownWeapon {
  public:
    static constexpr float SPIN = 360;
    int damage = 10;

    void Explode();

  protected:
    void OnFlightEnd() override { Explode(); }
    void Strike(engine::Vec3) override { Explode(); }
    float SpinSpeed() const override { return SPIN; }
    bool TrailFirst() const override { return false; }
};

}  // namespace game
