#pragma once

namespace game {

// What a level needs from an enemy: waking and sleeping with play, and whether it has died.
// Enemy components implement it; the level finds them through it.
class LevelEnemy {
  public:
    virtual ~LevelEnemy() = default;
    virtual void SetWakeUp(bool wakeUp) = 0;
    virtual bool IsDied() const = 0;
};

}  // namespace game
