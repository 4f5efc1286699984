/*
 * Resets the engine's static services one after another, through their own reset functions or by
 * setting their switches back. Transfers are shut down before the main-thread queue is drained, so
 * work they queued up to then is drained with the rest.
 */
#include "engine/EngineState.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ResetEngineState() {
    WebRequest::ShutdownAll();
    MainThread::Drain();
    SceneManager::Reset();
    Resources::Clear();
    Time::Reset();
    RenderSystem::ResetHold();
    LayerMask::ResetToDefaults();
    Physics::ResetLayerCollisions();
    Physics::queriesHitTriggers = true;
    Physics::queriesStartInColliders = true;
    Physics::autoSyncTransforms = false;
    Screen::SetSize(1080, 1920);
    Input::SetHeldByOverlay(false);
    AudioManager::Clear();
    Application::ClearOpenedUrls();
    // A fixed seed makes the random sequence repeat from one session to the next.
    Random::InitState(1);
}

}  // namespace engine
