#pragma once
#include "engine/core/Component.h"

namespace game {

// A drop that heals the hero who flies through it, then is gone.
class Blood : public engine::Component {
  public:
    int healAmount = 10;
    bool isUsed = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
