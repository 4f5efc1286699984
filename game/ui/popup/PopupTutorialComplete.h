#pragma once
#include "game/ui/Screen.h"

namespace game {

class PopupTutorialComplete : public Screen<PopupTutorialComplete> {
public:
    static constexpr const char* RESOURCE = "PopupTutorialComplete";
};

}  // namespace game
