#pragma once
#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

// Juice on the camera, drawing only: a shake of the drawn view on kills, blasts and hard landings
// (off with the "ShakeOn" switch), and a short hit-stop of the world picture at each kill. Both run
// on real time, so they never change what happens in play.
class ScreenShake : public engine::Component {
  public:
    static constexpr float KILL = 0.16f, BLAST = 0.32f, LANDING = 0.07f;  // amplitudes, world units
    static constexpr float HIT_STOP = 0.07f;                              // seconds held at a kill

    // From anywhere in play; nothing happens while no camera carries the component.
    static void Shake(float amplitude, float seconds = 0.25f);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void OnEnemyDead(const kit::EventParam&);
    float amplitude_ = 0, left_ = 0, total_ = 0;
    double phase_ = 0;
};

}  // namespace game
