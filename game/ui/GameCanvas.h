#pragma once
#include "game/ui/Screen.h"

namespace game {

class GameCanvas : public Screen<GameCanvas> {
  public:
    static constexpr const char* RESOURCE = "GameCanvas";
    // The kill-streak announcer; the HUD draws it.
    void ShowKillStreakEffect(int killStreak) { lastKillStreak = killStreak; }
    int lastKillStreak = 0;
};

}  // namespace game
