#pragma once
#include "engine/render/Renderer.h"

namespace game {

// While time runs slow (aiming, a kill's dip) the view cools and darkens at its edges, so the
// player feels the slow motion. Drawn over the world, under the UI, in screen pixels.
class SlowMotionCue : public engine::Renderer {
  public:
    static constexpr float SLOW = 0.5f;  // below this time scale the cue shows
    void LateUpdate() override;
    void Draw(engine::RenderQueue& queue) override;
    float strength = 0;  // 0..1, eased in and out on real time
};

}  // namespace game
