#pragma once
#include "engine/core/Component.h"

namespace game {

// A pooled effect's own lifetime: each activation restarts its particles and, `lifetime` seconds of
// game time later, deactivates the object so its pool can hand it out again.
class PooledEffect : public engine::Component {
  public:
    float lifetime = 1;

    void OnEnable() override;

  private:
    engine::Routine Expire();
};

}  // namespace game
