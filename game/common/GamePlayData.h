#pragma once
#include <optional>
#include <string>

namespace game {

class LevelData;

// The record of the level being played; replaced by every LoadLevel.
struct GamePlayData {
    bool isPlay = false;
    int level = 0;
    int totalEnemies = 0;
    int countEnemyDied = 0;
    int killStreak = 0;
    bool isTutorial = false;
    bool pass = false;
    bool isRevived = false;
    bool isCancel = false;
    LevelData* levelData = nullptr;
    std::optional<std::string> methodDie;
    bool isEndGame = false;
    int timeStart = 0;
    int timeEnd = 0;
};

}  // namespace game
