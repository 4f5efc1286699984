#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// A box of the ground that crumbles when the line hits it, taking its neighbours with it one
// step every 0.05 seconds.
class GroundBox : public engine::Component {
  public:
    static constexpr float NEIGHBOUR_DELAY = 0.05f;
    static constexpr float EXPLOSION_RADIUS = 5;
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.2f;

    std::vector<engine::Ref<GroundBox>> sideGroundBoxes;
    std::vector<engine::Ref<engine::Rigidbody>> childRigidbodies;
    std::vector<engine::Ref<engine::Collider>> childColliders;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    float force = 100;
    bool isBreak = false;

    void Break();

  private:
    engine::Routine BreakNeighbours();
};

}  // namespace game
