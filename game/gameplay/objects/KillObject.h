#pragma once
#include "engine/core/Component.h"

namespace game {

// A volume below the level that removes enemies falling into it. The enemy dies first, so the
// level counts it like any other kill.
class KillObject : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    void Kill(engine::GameObject* other);
};

}  // namespace game
