/*
 * Plays the hero's clips at once or by cross-fade, and turns handler names that arrive as text
 * into the three idle changes. OnMessage returns false for a name it does not know, so the caller
 * can tell it was not handled.
 */
#include "game/gameplay/player/AnimPlayerController.h"

#include "engine/anim/Animator.h"
#include "game/common/Animation.h"

namespace game {

void AnimPlayerController::Play(std::string_view anim, int layer, float normalizedTime, float speed) {
    // Without an animator currentAnim keeps its old value, so it does not name a clip that never
    // started.
    if (!animator) return;
    animator->Play(anim, layer, normalizedTime);
    currentAnim.assign(anim);
    animator->speed = speed;
}

void AnimPlayerController::OnPlayGroundIdle() {
    CrossFade(Animation::Player::GroundIdle);
}
void AnimPlayerController::OnPlayWallIdle() {
    CrossFade(Animation::Player::WallIdle);
}
void AnimPlayerController::OnPlayCeilingIdle() {
    CrossFade(Animation::Player::CeilingIdle);
}

bool AnimPlayerController::OnMessage(std::string_view handler, std::string_view /*arg*/) {
    if (handler == "OnPlayGroundIdle") {
        OnPlayGroundIdle();
        return true;
    }
    if (handler == "OnPlayWallIdle") {
        OnPlayWallIdle();
        return true;
    }
    if (handler == "OnPlayCeilingIdle") {
        OnPlayCeilingIdle();
        return true;
    }
    return false;
}

}  // namespace game
