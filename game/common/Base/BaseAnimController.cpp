#include "game/common/Base/BaseAnimController.h"

#include "engine/anim/Animator.h"

namespace game {

void BaseAnimController::CrossFade(std::string_view anim, const CrossFadeOptions& options) {
    if (anim == currentAnim || !enabled() || isPause) return;
    if (!animator) return;
    animator->CrossFade(anim, options.transition, options.layer, options.timeOffset, options.transitionTime);
    currentAnim.assign(anim);
    animator->speed = options.speed;
}

void BaseAnimController::CrossFadeDefault() {
    CrossFade(AnimDefault);
}

void BaseAnimController::OnEnable() {
    isPause = false;
    if (animator) animator->SetEnabled(true);
    // The state that was current resumes where the animator left it: a cross-fade to it is ignored.
    if (currentAnim.empty())
        CrossFade(AnimDefault);
    else
        CrossFade(currentAnim);
}

void BaseAnimController::OnDisable() {
    if (animator) animator->SetEnabled(false);
    isPause = true;
}

}  // namespace game
