#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class AimIK;
}

namespace game {

class BulletGun;

// The gunners' gun: fires bullets from its muzzle, and falls away when its owner dies.
class Gun : public engine::Component {
  public:
    static constexpr float RELEASE_IMPULSE = 10;
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    engine::Ref<engine::GameObject> headGun;
    std::string bulletTemplate;
    engine::Ref<engine::AimIK> aimIK;
    engine::Ref<BulletGun> bullet;

    // Fires a bullet from the muzzle: a spent one of this gun's flies again, else a new one is made.
    void Fire(engine::Vec3 direction);
    // Drops to the level as a loose piece, shrinks away after 3 s.
    void Release(engine::Vec3 direction);
    // Falls where it is and stays (the gun-and-sword enemy's drop).
    void Drop();

    void OnDestroy() override;

  private:
    // Every bullet this gun has made; spent ones wait switched off (no allocation per shot).
    std::vector<engine::Ref<BulletGun>> bullets_;
};

}  // namespace game
