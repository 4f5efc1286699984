#include "game/common/Base/BaseAnimController.h"

#include "engine/anim/Animator.h"

namespace game {

void BaseAnimController::CrossFade(std::string_view anim, const CrossFadeOptions& options) {
    if (anim == currentAnim || !enabled() || isPause) return;
    if (!_animator) return;
    _animator->CrossFade(anim, options.transition, options.layer, options.timeOffset, options.transitionTime);
    currentAnim.assign(anim);
    _animator->speed = options.speed;
}

void BaseAnimController::CrossFadeDefault() {
    CrossFade(AnimDefault);
}

void BaseAnimController::OnEnable() {
    isPause = false;
    if (_animator) _animator->SetEnabled(true);
    // The state that was current resumes where the animator left it: a cross-fade to it is ignored.
    if (currentAnim.empty())
        CrossFade(AnimDefault);
    else
        CrossFade(currentAnim);
}

void BaseAnimController::OnDisable() {
    if (_animator) _animator->SetEnabled(false);
    isPause = true;
}

}  // namespace game
