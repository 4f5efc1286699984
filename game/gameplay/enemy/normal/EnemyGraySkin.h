#pragma once
#include <string_view>

#include "game/gameplay/common/GraySkin.h"

namespace game {

// The grey-out of a normal enemy. The enemy base asks for it by name at death, so it answers the
// "SetGrayMaterial" call.
class EnemyGraySkin : public GraySkin {
  public:
    bool OnMessage(std::string_view handler, std::string_view) override {
        if (handler != "SetGrayMaterial") return false;
        SetGrayMaterial();
        return true;
    }
};

}  // namespace game
