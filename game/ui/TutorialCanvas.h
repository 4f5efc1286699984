#pragma once
#include "game/ui/Screen.h"

namespace game {

class TutorialCanvas : public Screen<TutorialCanvas> {
  public:
    static constexpr const char* RESOURCE = "TutorialCanvas";
};

}  // namespace game
