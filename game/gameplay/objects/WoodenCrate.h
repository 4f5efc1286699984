#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace game {

class Breakable;
class NormalEnemy;

// A crate hiding an axe enemy. The hero, a returning axe or a dumbbell bursts it; the hero is
// thrown back horizontally and the enemy inside is released.
class WoodenCrate : public engine::Component {
  public:
    // The enemy inside, released when the crate bursts.
    engine::Ref<NormalEnemy> normalEnemy;
    std::vector<engine::Ref<engine::GameObject>> prices;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Renderer> mesh;
    engine::Ref<Breakable> breakable;
    bool isBroken = false;

    void Broken(engine::Vec3 direction, engine::Vec3 pointHit);
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
