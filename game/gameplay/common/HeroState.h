#pragma once
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace game {

// What enemies and coins read from the hero. The hero's controller implements it; enemies find it
// on the object that touched them (or its ancestors) and coins on PlayerController::Instance().
class HeroState {
  public:
    virtual ~HeroState() = default;
    virtual bool IsDeath() const = 0;
    virtual bool IsMove() const = 0;
    virtual bool IsFall() const = 0;
    // Unit direction of the last shot, or zero.
    virtual engine::Vec3 MoveDirection() const = 0;
    // The middle of the body: what enemies aim at and coins fly to; may be null.
    virtual engine::Transform* BodyCenter() const = 0;
};

}  // namespace game
