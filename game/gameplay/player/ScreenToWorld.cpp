#include "game/gameplay/player/ScreenToWorld.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Input;

void ScreenToWorld::Start() {
    mainCamera = engine::Camera::main();
}

void ScreenToWorld::Update() {
    PollPointer();
}

void ScreenToWorld::PollPointer() {
    if (!isActivate) return;
    if (Input::GetMouseButtonDown(0)) {
        ReadPoint();
        OnEnter.Invoke(point);
    } else if (Input::GetMouseButton(0)) {
        ReadPoint();
        OnStay.Invoke(point);
    } else if (Input::GetMouseButtonUp(0)) {
        ReadPoint();
        OnExit.Invoke(point);
    }
}

void ScreenToWorld::ReadPoint() {
    // The position stays in screen pixels; without a camera the last one is kept.
    if (!mainCamera) return;
    point = Input::mousePosition();
}

}  // namespace game
