#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace game {

class Gun;

// A bullet: flies straight until its first contact; hurts the hero 10 when that is the hero.
class BulletGun : public engine::Component {
  public:
    static constexpr int DAMAGE = 10;
    engine::Vec3 direction{};
    float speed = 10;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Ready to fly again for `gun` (which takes it back when it is spent).
    void Rearm(Gun* gun, engine::Vec3 dir);

  private:
    void Hit(engine::GameObject* other, engine::Vec3 point);
    bool spent_ = false;
    engine::Ref<Gun> gun_;
};

}  // namespace game
