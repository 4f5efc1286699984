#include "game/common/Base/BaseAnimController.h"

#include "engine/anim/Animator.h"

namespace game {

void BaseAnimController::CrossFade(std::string_view anim, float speed, float normalizedTransitionDuration,
                                   int layer, float normalizedTimeOffset, float normalizedTransitionTime) {
    if (anim == currentAnim || !enabled() || isPause) return;
    if (!_animator) return;
    _animator->CrossFade(anim, normalizedTransitionDuration, layer, normalizedTimeOffset,
                         normalizedTransitionTime);
    currentAnim.assign(anim);
    _animator->speed = speed;
}

void BaseAnimController::CrossFadeDefault() {
    CrossFade(AnimDefault, 1, 0.1f, 0, 0, 0);
}

void BaseAnimController::OnEnable() {
    isPause = false;
    if (_animator) _animator->SetEnabled(true);
    // The state that was current resumes where the animator left it: a cross-fade to it is ignored.
    if (currentAnim.empty())
        CrossFade(AnimDefault, 1, 0.1f, 0, 0, 0);
    else
        CrossFade(currentAnim, 1, 0.1f, 0, 0, 0);
}

void BaseAnimController::OnDisable() {
    if (_animator) _animator->SetEnabled(false);
    isPause = true;
}

}  // namespace game
