#pragma once
#include <vector>

#include "game/gameplay/enemy/BaseEnemy.h"

namespace engine {
struct Collision;
}

namespace game {

class AnimationExclamation;
class MoveEnemy;

// Base of the walking enemy kinds: takes damage from the flung hero's touch and from dumbbells,
// tracks the surfaces it stands on (falling when it leaves the last one), and turns its body and
// attack cone together.
class BaseNormalEnemyController : public BaseEnemy {
  public:
    static constexpr float TURN_DURATION = 0.1f;

    bool isMovable = false;
    engine::Ref<MoveEnemy> moveEnemy;  // the patrol, switched off at death
    std::vector<engine::Ref<engine::Collider>> grounds;
    engine::Ref<AnimationExclamation> animationExclamation;

    BaseNormalEnemyController() { grounds.reserve(4); }

    virtual void RotateByBodyDirection();
    virtual void SetBodyDirection(Direction direction);
    virtual void FlipFace() { faceDirection = Opposite(faceDirection); }
    virtual void FlipBody() { SetBodyDirection(Opposite(bodyDirection)); }
    void ShowExclamation();

    void Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) override;
    void SetWakeUp(bool value) override {
        IsWakeUp = value;
        SetCanAttack(value);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static bool IsGroundTag(const engine::GameObject* go);
};

}  // namespace game
