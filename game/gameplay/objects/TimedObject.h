#pragma once
#include "engine/core/Component.h"

namespace game {

// Deactivates its object `lifetime` seconds after each activation.
class TimedObject : public engine::Component {
  public:
    float lifetime = 5;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Expire();
    engine::RoutineHandle timer_;
};

}  // namespace game
