/*
 * Points an aim solver at its new target at once, then moves its weight to the goal in even steps
 * over the frames.
 */
#include "game/gameplay/enemy/normal/AimBlend.h"

#include <algorithm>

#include "engine/anim/AimIK.h"
#include "engine/core/Time.h"

namespace game {

engine::Routine AimBlend::Run(engine::AimIK* ik, engine::Transform* target, float weight, float duration) {
    if (!ik) co_return;
    ik->SetTarget(target);
    const float start = ik->weight;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        ik->weight = start + (weight - start) * std::min(1.0f, elapsed / duration);
        co_await engine::NextFrame{};
    }
    // Also covers a zero duration, where the loop never runs.
    ik->weight = weight;
}

}  // namespace game
