#pragma once
#include "game/ui/Screen.h"

namespace game {

// "No internet connection" notice with a button that closes it.
class PopupNoInternet : public Screen<PopupNoInternet> {
  public:
    static constexpr const char* RESOURCE = "PopupNoInternet";
};

}  // namespace game
