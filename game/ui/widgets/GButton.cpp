/*
 * Animates a button's scale on press and release with one coroutine at a time, held in routine_.
 * Awake stores the resting scale, and both directions are computed from it instead of the current
 * scale, so interrupted animations cannot add up to a drift.
 */
#include "game/ui/widgets/GButton.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameSound.h"
#include "game/controllers/AudioController.h"
#include "game/ui/widgets/ButtonPreset.h"

namespace game {

void GButton::Awake() {
    originalScale = transform()->localScale();
}

const ButtonPreset& GButton::Preset() const {
    return buttonPreset ? *buttonPreset : ButtonPreset::Default();
}

void GButton::OnPointerDown(const engine::PointerEventData&) {
    // The animation still running is stopped first; otherwise two coroutines would write the scale
    // in the same frames.
    StopCoroutine(routine_);
    if (gameObject()->activeInHierarchy()) routine_ = StartCoroutine(AnimDown());
    AudioController::PlaySound(isShowCanvas ? GameSound::ClickOpen : GameSound::ClickButton);
}

void GButton::OnPointerUp(const engine::PointerEventData&) {
    GameAnalytics::LogClickButton(btnName);
    StopCoroutine(routine_);
    if (gameObject()->activeInHierarchy()) routine_ = StartCoroutine(AnimUp());
}

engine::Routine GButton::AnimDown() {
    return Animate(originalScale, originalScale * Preset().scaleDown);
}

engine::Routine GButton::AnimUp() {
    return Animate(originalScale * Preset().scaleDown, originalScale);
}

engine::Routine GButton::Animate(engine::Vec3 from, engine::Vec3 to) {
    const ButtonPreset& p = Preset();
    engine::Transform* tr = transform();
    for (float t = 0; t < p.duration; t += engine::Time::deltaTime()) {
        // The clamp keeps a curve that overshoots from pushing the scale past either end.
        float f = std::clamp(p.curve.Evaluate(t / p.duration), 0.0f, 1.0f);
        tr->SetLocalScale(from + (to - from) * f);
        co_await engine::NextFrame{};
    }
    // The last frame in the loop usually falls short of the full duration, so the exact end scale
    // is set here.
    tr->SetLocalScale(to);
}

}  // namespace game
