#pragma once
#include "game/ui/Screen.h"

namespace game {

// The level is lost for good; restart goes home on the same level.
class PopupLose : public Screen<PopupLose> {
  public:
    static constexpr const char* RESOURCE = "PopupLose";
    void Show() override;
    void Restart();
};

}  // namespace game
