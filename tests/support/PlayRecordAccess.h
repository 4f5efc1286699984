#pragma once
#include "game/controllers/GameController.h"

namespace game {

// Puts a game controller's play record into the state a test starts from, without playing up to it.
struct PlayRecordAccess {
    static GamePlayData& Record(GameController& g) { return g.gamePlayData; }
};

}  // namespace game
