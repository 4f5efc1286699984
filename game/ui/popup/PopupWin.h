#pragma once
#include "game/common/GamePlayData.h"
#include "game/ui/Screen.h"

namespace game {

class PopupWin : public Screen<PopupWin> {
public:
    static constexpr const char* RESOURCE = "PopupWin";
    PopupWin* SetData(const GamePlayData& data) {
        gamePlayData = data;
        return this;
    }
    GamePlayData gamePlayData;
};

}  // namespace game
