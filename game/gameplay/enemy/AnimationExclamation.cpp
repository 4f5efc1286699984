/*
 * Plays a pop-in and a delayed shrink on each activation, both queued at once in OnEnable.
 */
#include "game/gameplay/enemy/AnimationExclamation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void AnimationExclamation::OnEnable() {
    engine::Transform* t = transform();
    // Tweens left from an earlier activation would fight over the same scale.
    engine::Tweens::Kill(t);
    t->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.0f, SHOW_DURATION).SetEase(engine::Ease::OutBack);
    engine::Ref<engine::GameObject> go = gameObject();
    // Delayed from activation, not from the end of the pop-in: full size holds from 0.5 s to 1.5
    // s, and the object goes off at 2 s.
    engine::Tweens::Scale(t, 0.0f, HIDE_DURATION)
        .SetDelay(HIDE_DELAY)
        .SetEase(engine::Ease::InBack)
        .OnComplete([go] {
            if (engine::GameObject* g = go.Get()) g->SetActive(false);
        });
}

void AnimationExclamation::OnDisable() {
    engine::Tweens::Kill(transform());
}

}  // namespace game
