#pragma once
#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

// Enables `target` when play starts: a level is built under the home screen, so a count that must
// run from the player's first moment (a timed wall's lifetime) waits for PlayGame.
class StartOnPlay : public engine::Component {
  public:
    engine::Ref<engine::Component> target;

    void OnEnable() override;

  private:
    void OnPlayGame(const kit::EventParam&);
};

}  // namespace game
