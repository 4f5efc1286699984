#include "game/gameplay/enemy/EnemyAnimController.h"

namespace game {

void EnemyAnimController::CrossFade(std::string_view anim, float speed, float normalizedTransitionDuration,
                                    int layer, float normalizedTimeOffset, float normalizedTransitionTime) {
    if (Fall) return;
    BaseAnimController::CrossFade(anim, speed, normalizedTransitionDuration, layer, normalizedTimeOffset,
                                  normalizedTransitionTime);
}

bool EnemyAnimController::OnMessage(std::string_view handler, std::string_view /*arg*/) {
    if (handler == "EventFlipFace") {
        EventFlipFace();
    } else if (handler == "EventFlipBody") {
        EventFlipBody();
    } else if (handler == "EventTakeDamage") {
        EventTakeDamage();
    } else {
        return false;
    }
    return true;
}

}  // namespace game
