#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {
class LineRenderer;
}

namespace game {

class GrappleRope;

// The grapple line as a strand: a dark edge, a body and a bright highlight along it, hanging in a
// small sag while it flies out and pulling straight once taut. It draws the rope's own points (the
// line renderer keeps them but is hidden), so the rope's behaviour is untouched.
class RopeLook : public engine::Renderer {
  public:
    static constexpr int MAX_POINTS = 128;
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<GrappleRope> rope;
    float width = 0.06f;

    void LateUpdate() override;
    void Draw(engine::RenderQueue& queue) override;

  private:
    float sag_ = 0;
    std::array<engine::RenderQueue::RibbonPoint, MAX_POINTS> pts_{};
};

}  // namespace game
