#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Rigidbody;
}

namespace game {

// One plank of a bridge, held still until the hero or a dumbbell strikes it; it then falls,
// passes half its push to each neighbour two frames later and shrinks away.
class WoodBridge : public engine::Component {
  public:
    static constexpr float SHRINK_DELAY = 2;

    engine::Ref<WoodBridge> woodBridgeRight, woodBridgeLeft;
    engine::Ref<engine::Rigidbody> rigidbody;
    float impactForce = 30;
    float shrinkScaleSpeed = 2;
    bool isImpacted = false;

    void Impact(engine::Vec3 impactPoint, engine::Vec3 impactDirection);
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine PushNeighbour(engine::Ref<WoodBridge> side, engine::Vec3 point, engine::Vec3 dir);
    engine::Routine Shrink();
};

}  // namespace game
