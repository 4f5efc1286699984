#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A weight hanging on a rope; the hero's touch cuts it loose and it crushes what lies below
// (enemies, boxes, crates and bridges react to it themselves).
class Dumbbell : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Rigidbody>> ropeRigidbodies;
    engine::Ref<engine::Rigidbody> dumbbellRigidbody;
    engine::Ref<engine::Rigidbody> anchorRigidbody;
    bool isActivated = false;

    void Activate();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
