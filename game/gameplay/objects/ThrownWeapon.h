#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "kit/events/EventParam.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// A weapon an enemy throws at the hero on a jump arc. Met by the flying hero it is batted back
// to where its thrower stood and then hurts enemies; met by a standing hero it strikes the hero.
// Dropped by a dying owner it becomes a loose piece that shrinks away. Once the level has ended
// it still flies and bursts but hurts no one: a won level must not be lost to a weapon in the air.
class ThrownWeapon : public engine::Component {
  public:
    static constexpr float JUMP_HEIGHT = 2;
    static constexpr float RELEASE_IMPULSE = 10;
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    bool IsDeactivate = true;
    float speedReturn = 15;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::GameObject> trail;
    engine::Vec3 spin{};  // degrees per second while flying
    float explosionRadius = 1;
    float speed = 8;
    engine::Vec3 enemyThrowPos{};

    bool IsReturn() const { return isReturn; }
    engine::Vec3 Direction() const { return direction; }

    void Throw(engine::Vec3 throwPos, engine::Vec3 targetPos);
    void Release(engine::Vec3 dir);
    // Switches the weapon off: no more contacts, shrinks away and deactivates.
    void Deactivate();
    // A spent weapon back in `hand` as built: held, still, no contacts, no trail (its owner grows
    // it again).
    void Rearm(engine::Transform* hand);

    bool IsLevelOver() const { return isLevelOver; }

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    // Where the jump or the return flight ends.
    virtual void OnFlightEnd() = 0;
    // Contact with its victim at `point`.
    virtual void Strike(engine::Vec3 point) = 0;
    virtual float SpinSpeed() const = 0;
    virtual bool TrailFirst() const { return true; }
    // The one collider found in the blast, if it carries the victim tag; none once the level is over.
    engine::GameObject* FindVictim() const;

    bool isReturn = false;
    engine::Vec3 direction{};
    bool spinning = false;
    bool isLevelOver = false;

  private:
    void OnPlayGame(const kit::EventParam&) { isLevelOver = false; }
    void OnEndGame(const kit::EventParam&) { isLevelOver = true; }
    void OnContact(engine::GameObject* other, engine::Vec3 point);
    void SetTrail(bool on);
};

}  // namespace game
