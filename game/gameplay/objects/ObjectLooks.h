#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {
class LineRenderer;
}

namespace game {

class LaserCouple;

// Drawing only: these read the state of the object they dress and never change it.

// A door leaf's picture: the leaf's depth scale runs 1 (closed) to 0 (open); the picture slides
// along the door by that much, so the side view shows the doorway opening. `direction` is +1 for
// the upper leaf, -1 for the lower one.
class DoorLeafLook : public engine::Component {
  public:
    engine::Ref<engine::GameObject> leaf;
    float travel = 1;  // the leaf's height
    float direction = 1;
    void LateUpdate() override;
};

// The laser couple's state in shape as well as colour: off is a faint dotted guide, warning a
// blinking dashed thread, on a solid beam with a white-hot core and a glow; the lights get halos.
class LaserCoupleLook : public engine::Renderer {
  public:
    engine::Ref<LaserCouple> couple;
    void Draw(engine::RenderQueue& queue) override;
};

// A single laser's beam with a flickering core and glow over the authored line.
class LaserLook : public engine::Renderer {
  public:
    engine::Ref<engine::LineRenderer> line;
    void Draw(engine::RenderQueue& queue) override;
};

}  // namespace game
