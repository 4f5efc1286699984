#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps the floating health bar at a fixed height over the hero, facing the camera and unmirrored.
class Billboard : public engine::Component {
  public:
    engine::Transform* followTransform = nullptr;
    float offset = 0.75f;

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Transform* mainCamera = nullptr;
};

}  // namespace game
