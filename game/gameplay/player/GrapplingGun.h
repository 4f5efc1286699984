#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"
#include "game/gameplay/player/ShootData.h"
#include "kit/events/EventParam.h"

namespace engine {
class Collider;
struct RaycastHit;
struct Vec2;
}  // namespace engine

namespace game {

class GrappleRope;
class MovingObject;
class WoodenBox;

// Turns an aim direction into a shot: casts from the hand, classifies what was hit by its tag,
// hooks that object's reactions, finds the surface to land on and fills the shot record.
class GrapplingGun : public engine::Component {
  public:
    GrappleRope* grappleRope = nullptr;
    int layerNotCheck = 0;  // layers the aiming ray passes through
    int layerNotPlane = 0;  // layers the landing ray (and the hero's corner probe) passes through

    engine::UiEvent<engine::Collider*> OnTensioned;
    std::function<void()> CallBackTensioned;  // one-shot: consumed by the next tension
    std::function<void(bool)> OnRopeDisable;  // one-shot: consumed by the next line drop

    static constexpr float MAX_DISTANCE = 1000;
    static constexpr float BOOSTER_FIRE_SPEED = 100;
    static constexpr float AFTER_BOOSTER_FIRE_SPEED = 70;

    // The shot record, or null when the aiming ray hits nothing (the record is then unchanged).
    ShootData* Shoot(engine::Vec3 direction, engine::Transform* gunPoint);
    void RopeDisable(bool isBrokenRope);
    // The hero's surface rays: a collider the ray starts inside is passed through, not reported at
    // distance 0 (the aiming ray starts half a unit behind the hand, which can be inside the surface
    // the hero stands on; that collider is not a target). Triggers are passed through.
    static bool CastSurfaceRay(engine::Vec2 origin, engine::Vec2 direction, engine::RaycastHit& hit,
                               int layerMask);
    ShootData& Data() { return shootData; }

    // Line-drop handlers this gun has left on enemies (each shot at an enemy adds one).
    size_t HookCount() const { return hooks_.size(); }

    void OnEnable() override;

  private:
    void HookDrop(engine::UiEvent<>& event);
    void ForgetEndedHooks();
    void HookBox(WoodenBox* box);
    void HookPlatform(MovingObject* platform);
    std::vector<engine::Subscription> hooks_;

    void OnRopeTensioned(engine::Collider* c);
    void OnUseBoosterSpeed(const kit::EventParam& param);
    void Classify(engine::Collider* c);

    ShootData shootData;
};

}  // namespace game
