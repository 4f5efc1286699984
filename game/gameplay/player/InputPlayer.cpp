/*
 * Turns pointer positions into a drag from anchor to finger and passes its angle to whoever aims.
 * Enter fixes the anchor, stay and exit move only the finger, and each handler stores the angle
 * before invoking its event, so listeners that read Angle() or Direction() see the same drag.
 */
#include "game/gameplay/player/InputPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/controllers/GameController.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using engine::Vec3;
using kit::EventDispatcherExtension;
using kit::EventID;

int InputPlayer::AngleOf(Vec3 a) {
    // The angle to straight up is truncated to whole degrees, then mirrored for drags to the
    // right: (1, 0) gives 90 and a positive cross, so 270. A zero drag gives 0, while one a hair
    // right of up gives 360, so both ends of the range occur.
    const Vec3 b{0, 1, 0};
    const double ax = a.x, ay = a.y;
    const double m = std::sqrt((ax * ax + ay * ay) * (b.x * b.x + b.y * b.y));
    double theta = 0;
    if (m >= 1e-15) theta = std::acos(std::clamp((ax * b.x + ay * b.y) / m, -1.0, 1.0)) * 57.29578;
    const int k = static_cast<int>(theta);
    const double cross = ax * b.y - ay * b.x;
    return cross > 0 ? 360 - k : k;
}

void InputPlayer::Awake() {
    EventDispatcherExtension::RegisterListener(this, EventID::PlayGame, &InputPlayer::OnPlayGame);
    EventDispatcherExtension::RegisterListener(this, EventID::EndGame, &InputPlayer::OnEndGame);
}

void InputPlayer::OnEnable() {
    OwnWhileEnabled(OnEnter.AddListener([this](Vec3 p) { HandleEnter(p); }));
    OwnWhileEnabled(OnStay.AddListener([this](Vec3 p) { HandleStay(p); }));
    OwnWhileEnabled(OnExit.AddListener([this](Vec3 p) { HandleExit(p); }));
    isActivate = GameController::IsPlaying();
}

void InputPlayer::HandleEnter(Vec3 p) {
    anchor = finger = Vec3{p.x, p.y, 0};
    angle = AngleOf(Direction());
    OnStartAim.Invoke(angle);
}

void InputPlayer::HandleStay(Vec3 p) {
    finger = Vec3{p.x, p.y, 0};
    angle = AngleOf(Direction());
    OnStayAim.Invoke(angle);
}

void InputPlayer::HandleExit(Vec3 p) {
    finger = Vec3{p.x, p.y, 0};
    angle = AngleOf(Direction());
    OnEndAim.Invoke(angle);
}

void InputPlayer::OnPlayGame(const kit::EventParam&) {
    isActivate = true;
}
void InputPlayer::OnEndGame(const kit::EventParam&) {
    isActivate = false;
    // Without this a finger held through the last kill leaves the slow motion of the aim on, and
    // the win zoom and its popup run ten times slower.
    if (pressed) OnCancelAim.Invoke(angle);
    pressed = false;
}

}  // namespace game
