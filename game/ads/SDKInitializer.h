#pragma once
#include "engine/core/Component.h"

namespace game {

// On the loading scene: at its first frame brings up analytics with push messaging, registers the
// game's remote-configuration defaults (which starts the fetch) and starts attribution.
class SDKInitializer : public engine::Component {
  public:
    void Start() override;
};

}  // namespace game
