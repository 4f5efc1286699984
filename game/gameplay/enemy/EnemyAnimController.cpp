/*
 * Holds back cross-fades while the enemy falls and maps animation event names to their handlers.
 */
#include "game/gameplay/enemy/EnemyAnimController.h"

namespace game {

void EnemyAnimController::CrossFade(std::string_view anim, const CrossFadeOptions& options) {
    if (Fall) return;
    BaseAnimController::CrossFade(anim, options);
}

bool EnemyAnimController::OnMessage(std::string_view handler, std::string_view /*arg*/) {
    if (handler == "EventFlipFace") {
        EventFlipFace();
    } else if (handler == "EventFlipBody") {
        EventFlipBody();
    } else if (handler == "EventTakeDamage") {
        EventTakeDamage();
    } else {
        // False tells the caller that the name was not handled here.
        return false;
    }
    return true;
}

}  // namespace game
