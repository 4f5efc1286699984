#pragma once
#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace engine {
class TrailRenderer;
}

namespace game {

// The hero's speed trail, shown only while the speed booster runs.
class TrailSpeed : public engine::Component {
  public:
    engine::TrailRenderer* Trail() const { return trail; }

    void Awake() override;
    void OnEnable() override;

  private:
    void OnUseBoosterSpeed(const kit::EventParam& param);
    engine::TrailRenderer* trail = nullptr;
};

}  // namespace game
