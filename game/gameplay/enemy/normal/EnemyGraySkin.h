#pragma once
#include "game/gameplay/common/GraySkin.h"

namespace game {

// The grey-out of an enemy (normal or boss); the enemy base starts it at death.
class EnemyGraySkin : public GraySkin {};

}  // namespace game
