/*
 * Shifts a backdrop by a share of the camera's vertical movement, starting at the PlayGame event
 * and ending when the component is disabled.
 */
#include "game/gameplay/Background.h"

#include "game/gameplay/camera/CameraFollow.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void Background::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &Background::OnPlayGame);
}

void Background::OnDisable() {
    if (subscribed_) {
        if (CameraFollow* cam = CameraFollow::Instance()) cam->RemoveOnMove(this);
        subscribed_ = false;
    }
}

void Background::OnPlayGame(const kit::EventParam&) {
    // A repeated PlayGame must not add a second callback, which would move the layer twice per
    // camera step.
    if (subscribed_) return;
    CameraFollow* cam = CameraFollow::Instance();
    if (!cam) return;
    isMove = true;
    subscribed_ = true;
    cam->AddOnMove(this, [this](engine::Vec3 delta) { Follow(delta); });
}

void Background::Follow(engine::Vec3 cameraDelta) {
    // A camera rise of 2 with parallax 0.8 moves the layer 1.6.
    transform()->Translate({0, cameraDelta.y * parallax, 0});
}

}  // namespace game
