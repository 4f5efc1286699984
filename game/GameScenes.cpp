/*
 * Assembles the gameplay scene in code and registers everything the scenes are built from.
 * RegisterGame installs the ad hooks and templates and stores one builder per scene name; it loads
 * no scene itself. When the scene manager opens a scene, the matching builder creates its objects,
 * and the gameplay builder also links the components that need one another. The skin catalogue is
 * the one object that builder may find already present.
 */
#include "game/GameScenes.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdHold.h"
#include "game/ads/AdTexts.h"
#include "game/ads/ShowAoaController.h"
#include "game/common/GameConstants.h"
#include "game/common/LayerGame.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/controllers/SkinController.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/camera/ScreenShake.h"
#include "game/gameplay/camera/SlowMotionCue.h"
#include "game/gameplay/camera/SpeedLines.h"
#include "game/levels/LevelCatalog.h"
#include "game/loading/Loading.h"
#include "game/prefabs/ScreenTemplates.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "game/ui/CanvasController.h"
#include "game/ui/ReviewController.h"

namespace game {
namespace {

void BuildGameScene() {
    // Routes the pointer to the screens; their fades switch it off while they run.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    // The speed lines are parented to the camera so that they move with it, and CameraFollow
    // reaches them through fxSpeed.
    camera->AddComponent<CameraFollow>()->fxSpeed = SpeedLines::Create(camera->transform());
    camera->AddComponent<ScreenShake>();
    camera->AddComponent<SlowMotionCue>();

    engine::GameObject::Create("ControllerTimeScale")->AddComponent<ControllerTimeScale>();
    EffectTemplates::AddPools(engine::GameObject::Create("Pools")->transform());

    engine::GameObject* canvases = engine::GameObject::Create("CanvasController");
    auto* canvasController = canvases->AddComponent<CanvasController>();
    auto* aoa = canvases->AddComponent<ShowAoaController>();
    // The placement is set before the canvas controller gets the pointer, so an ad offered from
    // there already carries "resume".
    aoa->SetPlacement("resume");
    canvasController->aoaPauseGame = aoa;
    engine::GameObject::Create("InAppReviewController")->AddComponent<ReviewController>();

    // The loading scene hands its catalogue over; a game scene started on its own makes one.
    if (!SkinController::Instance())
        engine::GameObject::Create("SkinController")->AddComponent<SkinController>();

    engine::GameObject* root = engine::GameObject::Create("GameController");
    auto* levels =
        engine::GameObject::Create("LevelController", root->transform())->AddComponent<LevelController>();
    // Added once the level object exists, but linked to it only on the next line; code that runs
    // while the component is being added cannot count on that link yet.
    auto* controller = root->AddComponent<GameController>();
    controller->SetLevelController(levels);
}

}  // namespace

// GameSession calls this after it has reset the process state. The order matters for AdTexts,
// whose language listener would be dropped by a later Strings::Reset.
void RegisterGame() {
    LayerGame::RegisterLayers();
    AdHold::Install();
    AdTexts::Install();
    RegisterScreenTemplates();
    HeroTemplate::Register();
    LevelCatalog::RegisterTemplates();
    EffectTemplates::Register();
    ObjectTemplates::Register();
    EnemyTemplates::Register();
    BossTemplates::Register();
    // Level files are read on a worker while the loading screen runs; the scene change does not
    // wait for it, so the sim's fixed clock stays independent of the worker's speed.
    engine::SceneManager::Register(GameConstants::SCENE_NAME_LOADING,
                                   {nullptr, [] {
                                        LevelCatalog::PrepareInBackground();
                                        BuildLoadingScene();
                                    }});
    // This builder starts no background level read, so a session opened directly here goes without
    // the one the loading scene begins.
    engine::SceneManager::Register(GameConstants::SCENE_NAME_GAME_PLAY, {nullptr, &BuildGameScene});
}

}  // namespace game
