#pragma once
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/MoveEnemy.h"

namespace game {

// The shield carrier's patrol: the same walk with shield-carrying clips.
class ShieldEnemyMove : public MoveEnemy {
  public:
    const char* GetAnimWalk() const override { return Animation::Enemy::Walk_Shield; }
    const char* GetAnimWalkTurn() const override { return Animation::Enemy::Walk_Turn_Shield; }
};

}  // namespace game
