#pragma once
#include "game/gameplay/miniboss/MiniBossFight.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The beam boss: with a full bar it fires a horizontal beam; at the strike moment the hero is hurt
// when level with it, on either side and at any distance. After a hit it jumps to its next position.
class Docter : public MiniBossFight {
  public:
    static constexpr float BEAM_LENGTH = 1000;
    static constexpr float FX_BACK_OFF = 0.1f;
    static constexpr float BAND_BELOW = 1.25f;
    static constexpr float BAND_ABOVE = 1.77f;
    static constexpr float PAUSE = 0.5f;
    static constexpr int BEAM_DAMAGE = 10;

    engine::Ref<engine::GameObject> modelVenom;
    engine::Ref<engine::ParticleSystem> fxHit;
    bool isAttacking = false;
    int layerMask = ~0;
    engine::Ref<engine::GameObject> body;

    void TakeDamage() override;
    // Strictly inside the band around `model`'s height.
    bool InBeamBand(float heroY) const;

  protected:
    engine::Transform* Figure() const override;
    engine::Routine HitReaction(engine::Vec3 direction) override;

    void OnEnterArea() override;
    void OnLeaveArea() override;

  private:
    void ShowBeam();
    engine::Routine AttackSequence() override;
};

}  // namespace game
