#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"

namespace game {

// What a shot hit, from the object's tag.
enum class TypeObject : int32_t {
    Default = 0,
    Box = 1,
    Player = 2,
    Enemy = 3,
    Switch = 4,
    GroundBox = 5,
    Heavy = 6
};

// The record of a shot. The gun reuses one record, so fields keep their last values until overwritten.
class ShootData {
  public:
    engine::Vec3 normalPlane;
    engine::Vec3 hitPosition;
    engine::Vec3 stopPosition;
    engine::Vec3 direction;  // as passed to the shot, not normalised
    // Weak, so a broken box or a dead enemy reads as missing instead of dangling.
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> targetStop;
    TypeObject typeTarget = TypeObject::Default;

    void Log() const {}
};

}  // namespace game
