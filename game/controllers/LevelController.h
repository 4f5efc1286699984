#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelData;

// Loads one level template at a time ("<path><n>") and destroys the previous one first.
class BaseLevelController : public engine::Component {
public:
    std::string path = "Levels/Level";
    std::string pathLevelTutorial = "LevelsTutorial/Level";
    int level = 0;
    engine::Ref<LevelData> levelObject;

    virtual LevelData* LoadLevel(int level, bool isTutorial);
    virtual void DestroyLevel();
};

class LevelController : public BaseLevelController {
public:
    void Revive();
};

}  // namespace game
