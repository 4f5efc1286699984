/*
 * Instantiates a numbered level template and keeps a handle to it, destroying the level loaded
 * before it.
 */
#include "game/controllers/LevelController.h"

#include "engine/core/Resources.h"
#include "game/gameplay/LevelData.h"
#include "kit/debug/HBDebug.h"

namespace game {

LevelData* BaseLevelController::LoadLevel(int number, bool isTutorial) {
    if (levelObject) DestroyLevel();
    const std::string name = (isTutorial ? pathLevelTutorial : path) + std::to_string(number);
    engine::GameObject* go = engine::Resources::Instantiate(name, nullptr);
    LevelData* data = go ? go->GetComponent<LevelData>() : nullptr;
    if (!data) {
        kit::HBDebug::LogError("level template \"" + name + "\" is missing or has no LevelData");
        if (go) engine::Destroy(go);
    }
    // A failed load leaves the handle null but still stores the number, so success is told by the
    // returned pointer and not by level.
    levelObject = data;
    level = number;
    return data;
}

void BaseLevelController::DestroyLevel() {
    LevelData* data = levelObject.Get();
    // With no level loaded, or one already gone, this does nothing, so repeated calls do no harm.
    if (!data) return;
    data->gameObject()->SetActive(false);
    engine::Destroy(data->gameObject());
    level = 0;
    levelObject.Reset();
}

void LevelController::Revive() {
    if (LevelData* d = levelObject.Get()) d->Revive();
}

}  // namespace game
