#include "game/controllers/ControllerTimeScale.h"

#include "engine/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

using engine::Time;

void ControllerTimeScale::SetTimeScale(float scale, float duration) {
    StopCoroutine(change_);
    change_ = StartCoroutine(ChangeTimeScale(scale, duration));
}

void ControllerTimeScale::SetTimeScale(float scale) {
    Time::SetTimeScale(scale);
}

void ControllerTimeScale::PauseGame() {
    // The background and the pause screen may hold at once; time moves when both let go.
    if (holds_++ > 0) return;
    isPause = true;
    lastTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    engine::AudioManager::SetMusicPaused(true);
}

void ControllerTimeScale::ResumeGame() {
    if (holds_ == 0 || --holds_ > 0) return;
    isPause = false;
    Time::SetTimeScale(lastTimeScale);
    engine::AudioManager::SetMusicPaused(false);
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
