#include "game/GameScenes.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/common/GameConstants.h"
#include "game/common/LayerGame.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/controllers/SkinController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/loading/Loading.h"
#include "game/prefabs/ScreenTemplates.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/ui/CanvasController.h"

namespace game {
namespace {

void RegisterLevelTemplates() {
    auto reg = [](const std::string& prefix, int count) {
        for (int i = 1; i <= count; ++i) {
            std::string name = prefix + std::to_string(i);
            engine::Resources::Register(name, [name](engine::Transform* parent) {
                engine::GameObject* root = engine::GameObject::Create(name, parent);
                root->AddComponent<LevelData>();
                return root;
            });
        }
    };
    reg("Levels/Level", GameConstants::MaxLevel);
    reg("LevelsTutorial/Level", 3);
}

void BuildGameScene() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<CameraFollow>();

    engine::GameObject::Create("ControllerTimeScale")->AddComponent<ControllerTimeScale>();
    EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());

    engine::GameObject::Create("CanvasController")->AddComponent<CanvasController>();

    // The loading scene hands its catalogue over; a game scene started on its own makes one.
    if (!SkinController::Instance()) engine::GameObject::Create("SkinController")->AddComponent<SkinController>();

    engine::GameObject* root = engine::GameObject::Create("GameController");
    auto* levels = engine::GameObject::Create("LevelController", root->transform())->AddComponent<LevelController>();
    auto* controller = root->AddComponent<GameController>();
    controller->_levelController = levels;
}

}  // namespace

void RegisterGame() {
    LayerGame::RegisterLayers();
    RegisterScreenTemplates();
    HeroTemplate::Register();
    RegisterLevelTemplates();
    EffectTemplates::Register();
    BossTemplates::Register();
    engine::SceneManager::Register(GameConstants::SCENE_NAME_LOADING, {nullptr, &BuildLoadingScene});
    engine::SceneManager::Register(GameConstants::SCENE_NAME_GAME_PLAY, {nullptr, &BuildGameScene});
}

}  // namespace game
