#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
struct Collision;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

// The Goblin's homing bomb: held in the hand, then chasing the hero; the flying hero bats it back
// and it flies home to explode on its thrower.
class BombGoblin : public engine::Component {
  public:
    static constexpr float RETURN_SPEED_FACTOR = 5;
    static constexpr float RELEASE_IMPULSE = 10;
    static constexpr float RELEASE_SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> trail;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Collider> bombCollider;
    bool follow = false;
    bool isReturn = false;
    engine::Ref<engine::GameObject> owner;
    engine::Ref<engine::GameObject> target;
    bool IsDeactivate = true;
    float speed = 8;
    float explosionRadius = 1;
    int damage = 10;
    bool isExplode = false;

    // Homes on `hero`, or on the player when none is given.
    void Throw(engine::GameObject* thrower, engine::GameObject* hero = nullptr);
    void Release(engine::Vec3 direction);
    void Explode();

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    void Touch(engine::GameObject* other);
    void ToLevelRoot();
};

}  // namespace game
