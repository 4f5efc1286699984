#pragma once
#include "game/ui/Screen.h"

namespace game {

class HomeCanvas : public Screen<HomeCanvas> {
  public:
    static constexpr const char* RESOURCE = "HomeCanvas";
};

}  // namespace game
