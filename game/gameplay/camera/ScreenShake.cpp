#include "game/gameplay/camera/ScreenShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/common/GameData.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

namespace {
engine::Ref<ScreenShake> s_live;
}

void ScreenShake::Shake(float amplitude, float seconds) {
    ScreenShake* s = s_live.Get();
    if (!s || !GameData::ShakeOn()) return;
    // A stronger shake takes over; a weaker one during a strong one is lost in it.
    if (amplitude * std::max(0.0f, s->_left) < s->_amplitude * s->_left) return;
    s->_amplitude = amplitude;
    s->_left = s->_total = seconds;
}

void ScreenShake::OnEnable() {
    s_live = this;
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EnemyDead, &ScreenShake::OnEnemyDead);
}

void ScreenShake::OnDisable() {
    if (s_live.Get() == this) s_live.Reset();
    if (auto* cam = GetComponent<engine::Camera>()) cam->viewOffset = {};
}

void ScreenShake::OnEnemyDead(const kit::EventParam&) {
    engine::RenderSystem::HoldWorld(HIT_STOP);
    Shake(KILL, 0.28f);
}

void ScreenShake::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (_left <= 0) {
        cam->viewOffset = {};
        return;
    }
    _left = std::max(0.0f, _left - dt);
    _phase += dt;
    const float k = _total > 0 ? _left / _total : 0;
    const float a = _amplitude * k * k;
    // Two incommensurate wobbles: a shake, not a sway.
    cam->viewOffset = {a * static_cast<float>(std::sin(_phase * 71.0) * 0.7 + std::sin(_phase * 113.0) * 0.3),
                       a * static_cast<float>(std::cos(_phase * 89.0) * 0.7 + std::sin(_phase * 131.0) * 0.3),
                       0};
}

}  // namespace game
