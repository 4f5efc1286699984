#pragma once
#include "engine/math/Vec3.h"

namespace engine {
class AimIK;
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Detect;
class HealthController;

// How the normal enemies find the hero they fight: the object their area watches (the hero once
// it exists), its health controller and its body centre.
class HeroTarget {
  public:
    static engine::GameObject* Of(const Detect* area);
    static HealthController* Health(const Detect* area);
    // The hero's body centre, or its origin when it has none.
    static engine::Transform* BodyCenter(const Detect* area);
    // Unit vector from `from` to `to`, the zero vector when they (nearly) coincide.
    static engine::Vec3 UnitTowards(engine::Vec3 from, engine::Vec3 to);
};

}  // namespace game
