/*
 * Turns shake requests into a fading offset of the drawn view. The static Shake writes to
 * whichever component was enabled last, and LateUpdate plays the request out in unscaled time,
 * clearing the offset at the end.
 */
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
    if (amplitude * std::max(0.0f, s->left_) < s->amplitude_ * s->left_) return;
    // Reached when the new amplitude is at least the running one or the old shake has run out:
    // BLAST replaces a running KILL, LANDING does not.
    s->amplitude_ = amplitude;
    s->left_ = s->total_ = seconds;
}

void ScreenShake::OnEnable() {
    s_live = this;
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EnemyDead, &ScreenShake::OnEnemyDead);
}

void ScreenShake::OnDisable() {
    if (s_live.Get() == this) s_live.Reset();
    // Without this the view would stay displaced by the last offset.
    if (auto* cam = GetComponent<engine::Camera>()) cam->viewOffset = {};
}

void ScreenShake::OnEnemyDead(const kit::EventParam&) {
    // Not tied to the ShakeOn switch, which is tested only inside Shake.
    engine::RenderSystem::HoldWorld(HIT_STOP);
    Shake(KILL, 0.28f);
}

void ScreenShake::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (left_ <= 0) {
        cam->viewOffset = {};
        return;
    }
    left_ = std::max(0.0f, left_ - dt);
    phase_ += dt;
    const float k = total_ > 0 ? left_ / total_ : 0;
    // Squaring makes the shake die away softly: halfway through, an amplitude of 0.16 is down to
    // 0.04.
    const float a = amplitude_ * k * k;
    // Two incommensurate wobbles: a shake, not a sway.
    cam->viewOffset = {a * static_cast<float>(std::sin(phase_ * 71.0) * 0.7 + std::sin(phase_ * 113.0) * 0.3),
                       a * static_cast<float>(std::cos(phase_ * 89.0) * 0.7 + std::sin(phase_ * 131.0) * 0.3),
                       0};
}

}  // namespace game
