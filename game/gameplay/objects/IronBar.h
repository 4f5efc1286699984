#pragma once
#include "engine/core/Component.h"

namespace game {

// A bar that drops apart into its children on request and is gone three seconds later.
class IronBar : public engine::Component {
  public:
    static constexpr float DESTROY_DELAY = 3;
    bool isBreak = false;

    void Break();

  private:
    engine::Routine DestroyLater();
};

}  // namespace game
