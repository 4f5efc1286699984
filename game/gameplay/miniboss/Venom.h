#pragma once
#include "game/gameplay/miniboss/MiniBossFight.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The blasting boss: with a full bar it strikes its surroundings, hurting the hero inside its hit
// area during a short window. After a hit it jumps to its next position.
class Venom : public MiniBossFight {
  public:
    static constexpr float WIND_UP = 0.4f;
    static constexpr float BLAST_WINDOW = 0.5f;
    static constexpr float PAUSE = 0.5f;
    static constexpr int BLAST_DAMAGE = 10;

    engine::Ref<engine::GameObject> modelVenom;
    engine::Ref<Detect> hitArea;
    engine::Ref<engine::ParticleSystem> fxHit;

    Venom() {
        rotationLeft = {0, -135, 0};
        rotationRight = {0, 135, 0};
    }

    void OnEnable() override;

  protected:
    engine::Transform* Figure() const override;
    engine::Routine HitReaction(engine::Vec3 direction) override;

    void OnEnterArea() override;
    void OnLeaveArea() override;

  private:
    void OnBlastHit();
    engine::Routine AttackSequence() override;

};

}  // namespace game
