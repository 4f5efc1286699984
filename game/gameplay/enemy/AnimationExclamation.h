#pragma once
#include "engine/core/Component.h"

namespace game {

// The exclamation mark over an enemy's head: pops in, holds, shrinks away and switches itself off,
// two seconds in all from each activation.
class AnimationExclamation : public engine::Component {
  public:
    static constexpr float SHOW_DURATION = 0.5f;
    static constexpr float HIDE_DELAY = 1.5f;
    static constexpr float HIDE_DURATION = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
