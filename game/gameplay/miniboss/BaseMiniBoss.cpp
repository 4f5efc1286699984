/*
 * Switches a boss's attack area on or off, if it has one.
 */
#include "game/gameplay/miniboss/BaseMiniBoss.h"

#include "game/gameplay/enemy/Detect.h"

namespace game {

void BaseMiniBoss::SetCanAttack(bool value) {
    if (Detect* area = attackArea.Get()) area->SetEnabled(value);
}

}  // namespace game
