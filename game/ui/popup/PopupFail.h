#pragma once
#include "game/common/GamePlayData.h"
#include "game/ui/Screen.h"

namespace game {

class PopupFail : public Screen<PopupFail> {
public:
    static constexpr const char* RESOURCE = "PopupFail";
    PopupFail* SetData(const GamePlayData& data) {
        gamePlayData = data;
        return this;
    }
    GamePlayData gamePlayData;
};

}  // namespace game
