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
    if (_subscribed) {
        if (CameraFollow* cam = CameraFollow::Instance()) cam->RemoveOnMove(this);
        _subscribed = false;
    }
}

void Background::OnPlayGame(const kit::EventParam&) {
    if (_subscribed) return;
    CameraFollow* cam = CameraFollow::Instance();
    if (!cam) return;
    isMove = true;
    _subscribed = true;
    cam->AddOnMove(this, [this](engine::Vec3 delta) { Follow(delta); });
}

void Background::Follow(engine::Vec3 cameraDelta) {
    transform()->Translate({0, cameraDelta.y * parallax, 0});
}

}  // namespace game
