#pragma once
#include "game/ui/Screen.h"

namespace game {

class PopupLose : public Screen<PopupLose> {
public:
    static constexpr const char* RESOURCE = "PopupLose";
};

}  // namespace game
