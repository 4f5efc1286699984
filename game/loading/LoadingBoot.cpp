/*
 * Brings up the event bus, cloud service and world clock, counts the launch, then lets a coroutine
 * load the gameplay scene.
 */
#include "game/loading/LoadingBoot.h"

#include "engine/core/SceneManager.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/WorldTimeAPI.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace game {

void LoadingBoot::Awake() { GameScreen::Name = ScreenName::Loading; }

void LoadingBoot::Start() {
    kit::EventDispatcher::Instance();
    sdk::CloudServiceManager::Instance().Initialize(false);
    // Created only when absent, so an existing clock is not doubled.
    if (!kit::WorldTimeAPI::Instance()) engine::GameObject::Create("WorldTimeAPI")->AddComponent<kit::WorldTimeAPI>();
    GameData::SetCountAppOpen(GameData::CountAppOpen() + 1);
    StartCoroutine(LoadGameScene());
}

engine::Routine LoadingBoot::LoadGameScene() {
    engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync(GameConstants::SCENE_NAME_GAME_PLAY);
    // Held back before the wait, so the scene cannot switch until progress reaches 0.9.
    op->allowSceneActivation = false;
    co_await engine::WaitUntil([op] { return op->progress >= 0.9f; });
    op->allowSceneActivation = true;
}

}  // namespace game
