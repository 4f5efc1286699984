#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
}

namespace game {

// The box under the hero's feet: reports one collider inside it, or none.
class PlaneChecker : public engine::Component {
  public:
    engine::Vec3 boxOffset;
    engine::Vec3 boxSize{1, 1, 1};
    int layerNotCheck = 0;

    engine::Collider* GetData();

  private:
    engine::Collider* buffer_[1] = {nullptr};
};

}  // namespace game
