#include "game/controllers/LevelController.h"

#include "engine/core/Resources.h"
#include "game/gameplay/LevelData.h"
#include "kit/debug/HBDebug.h"

namespace game {

void BaseLevelController::Remove(std::vector<Entry>& list, const void* owner) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].owner == owner) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

void BaseLevelController::Invoke(const std::vector<Entry>& list, int level) {
    std::vector<Entry> snapshot = list;
    for (auto& e : snapshot) e.cb(kit::EventParam(level));
}

LevelData* BaseLevelController::LoadLevel(int number, bool isTutorial) {
    if (levelObject) DestroyLevel();
    Invoke(_onBeginLoad, number);
    const std::string name = (isTutorial ? pathLevelTutorial : path) + std::to_string(number);
    engine::GameObject* go = engine::Resources::Instantiate(name, nullptr);
    LevelData* data = go ? go->GetComponent<LevelData>() : nullptr;
    if (!data) {
        kit::HBDebug::LogError("level template \"" + name + "\" is missing or has no LevelData");
        if (go) engine::Destroy(go);
    }
    levelObject = data;
    level = number;
    Invoke(_onFinishLoad, number);
    return data;
}

void BaseLevelController::DestroyLevel() {
    LevelData* data = levelObject.Get();
    if (!data) return;
    Invoke(_onBeginDestroy, level);
    data->gameObject()->SetActive(false);
    engine::Destroy(data->gameObject());
    Invoke(_onFinishDestroy, level);
    level = 0;
    levelObject.Reset();
}

void LevelController::Revive() {
    if (LevelData* d = levelObject.Get()) d->Revive();
}

}  // namespace game
