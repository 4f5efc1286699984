#pragma once
#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// A coin from a broken box: bursts out, tumbles under gravity for a while, then flies to the
// hero's body centre and adds one coin on arrival. Returns to its pool by deactivating itself.
class Money : public engine::Component {
  public:
    static constexpr float WAIT_TIME = 2;
    static constexpr float BURST_IMPULSE = 40;

    float speed = 12;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> col;
    bool isMove = false;
    engine::Ref<engine::GameObject> target;  // object of the hero's body centre
    float waitTime = 0;

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    void AimAtHero();
    void Collect();
    void OnLevelLoadDone(const kit::EventParam&);
    void OnPlayerRevive(const kit::EventParam&) { AimAtHero(); }
};

}  // namespace game
