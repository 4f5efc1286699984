#pragma once
#include "engine/math/Quat.h"
#include "game/gameplay/enemy/normal/MoveComponent.h"

namespace game {

class BaseAnimController;
class BaseNormalEnemyController;

// The patrol of a normal enemy: walks the point list, plays the 180-degree turn at each point
// (its clip flips face and body and ends by calling RoundRotation), then waits out the delay.
class MoveEnemy : public MoveComponent {
  public:
    engine::Ref<BaseNormalEnemyController> normalEnemy;
    engine::Ref<BaseAnimController> animController;
    engine::Quat targetRotation;
    bool isMove = true;
    bool isTurn = false;
    float durationWalkToTurn = 0.2f;
    float durationTurnToWalk = 0.2f;
    float durationRoundRotation = 0.2f;
    float walkSpeed = 0.8f;

    virtual const char* GetAnimWalk() const;
    virtual const char* GetAnimWalkTurn() const;

    // End of the turn clip: the turn is over; align the rotation with the body direction.
    void RoundRotation();

    void OnEnable() override;
    void OnWaitStart() override;
    bool OnMessage(std::string_view handler, std::string_view arg) override;

  private:
    void OnArrive(int index);
    void OnDepart(int index);
    engine::Routine RoundRotationRoutine();

    engine::RoutineHandle roundRoutine_;
};

}  // namespace game
