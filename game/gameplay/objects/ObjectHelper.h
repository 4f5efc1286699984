#pragma once
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class HealthController;

// Small lookups shared by the level objects.
class ObjectHelper {
  public:
    // A spark from the hit-object pool at `point`, activated (it plays and expires by itself).
    static void HitEffectAt(engine::Vec3 point);
    static HealthController* HealthOf(engine::GameObject* go);
    static bool IsEnemyTag(const engine::GameObject* go);
    // Unit vector of `v`, zero when it is too short to have a direction.
    static engine::Vec3 Unit(engine::Vec3 v);
};

}  // namespace game
