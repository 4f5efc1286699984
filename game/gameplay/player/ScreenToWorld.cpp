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
    if (!isActivate || s_held) {
        // A press that begins while play is still starting (the home screen fading out) is kept,
        // so the first touch of a level is never lost.
        if (Input::GetMouseButtonDown(0)) {
            ReadPoint();
            pendingPress = true;
            pendingPoint = point;
        } else if (!Input::GetMouseButton(0)) {
            pendingPress = false;
        }
        pressed = false;
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        pendingPress = false;
        pressed = true;
        ReadPoint();
        OnEnter.Invoke(point);
    } else if (Input::GetMouseButton(0)) {
        ReadPoint();
        if (!pressed) {
            // Held since before play began: it starts where the finger went down.
            pressed = true;
            OnEnter.Invoke(pendingPress ? pendingPoint : point);
            pendingPress = false;
        }
        OnStay.Invoke(point);
    } else if (Input::GetMouseButtonUp(0)) {
        ReadPoint();
        if (!pressed && pendingPress) OnEnter.Invoke(pendingPoint);
        pressed = pendingPress = false;
        OnExit.Invoke(point);
    }
}

void ScreenToWorld::ReadPoint() {
    // The position stays in screen pixels; without a camera the last one is kept.
    if (!mainCamera) return;
    point = Input::mousePosition();
}

}  // namespace game
