#pragma once
#include <optional>
#include <string>

namespace game {

// Where the level being played stands. Loaded → Playing (PlayGame) → Ended (every enemy dead, a
// death with no revive offer, or cancel), or Playing → AwaitingRevive (the first death in a normal
// level, the revive offer shown) → Playing (Revive) or Ended. The level runs on while a revive is
// offered, so it still counts as in play.
enum class PlayState { Loaded, Playing, AwaitingRevive, Ended };

// The record of the level being played; replaced by every LoadLevel.
struct GamePlayData {
    PlayState state = PlayState::Loaded;
    int level = 0;
    int totalEnemies = 0;
    int countEnemyDied = 0;
    int killStreak = 0;
    bool isTutorial = false;
    bool pass = false;
    bool isRevived = false;
    bool isCancel = false;
    std::optional<std::string> methodDie;
    int timeStart = 0;
    int timeEnd = 0;

    // From PlayGame until the level ends (a revive offer included).
    bool IsPlaying() const { return state == PlayState::Playing || state == PlayState::AwaitingRevive; }
    bool IsEnded() const { return state == PlayState::Ended; }
};

}  // namespace game
