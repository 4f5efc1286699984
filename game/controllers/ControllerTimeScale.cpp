#include "game/controllers/ControllerTimeScale.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

using engine::Time;

void ControllerTimeScale::SetTimeScale(float scale, float duration) {
    StopCoroutine(_change);
    _change = StartCoroutine(ChangeTimeScale(scale, duration));
}

void ControllerTimeScale::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

void ControllerTimeScale::PauseGame() {
    Hold(HOLD_PAUSE, true);
}

void ControllerTimeScale::ResumeGame() {
    Hold(HOLD_PAUSE, false);
}

void ControllerTimeScale::HoldForAd(bool hold) {
    Hold(HOLD_AD, hold);
}

// A background trip during an ad (or an ad during a pause) must not store the frozen 0 as the
// scale to come back to: the scale is kept when the first hold begins and restored with the last.
void ControllerTimeScale::Hold(int reason, bool on) {
    const int before = _holds;
    _holds = on ? (_holds | reason) : (_holds & ~reason);
    if (before == 0 && _holds != 0) {
        lastTimeScale = Time::timeScale();
        Time::SetTimeScale(0);
    } else if (before != 0 && _holds == 0) {
        Time::SetTimeScale(lastTimeScale);
    }
    isPause = _holds != 0;
}

engine::Routine ControllerTimeScale::ChangeTimeScale(float targetScale, float duration) {
    Time::SetTimeScale(targetScale);
    float wait = 0;
    while (wait < duration) {
        if (!isPause) wait += Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    const float start = Time::timeScale();
    float elapsed = 0;
    // The rise runs 0.2 s but divides by the hold's duration, so it stops short of the default
    // and then jumps (0.1 -> 0.46 -> 1 for the enemy-death beat).
    while (elapsed < 0.2f) {
        if (!isPause) {
            elapsed += Time::unscaledDeltaTime();
            float f = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
            Time::SetTimeScale(start + (defaultTimeScale - start) * f);
        }
        co_await engine::NextFrame{};
    }
    Time::SetTimeScale(defaultTimeScale);
}

}  // namespace game
