#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/player/PlayerConfigure.h"
#include "game/gameplay/player/PlayerTypes.h"
#include "game/gameplay/player/ShootData.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class AnimPlayerController;
class GrapplingGun;
class HealthController;
class InputPlayer;
class PlaneChecker;
class RagdollController;

// The hero: aim with time slowed, fire on release, fly along the taut line to the landing point,
// land in the pose of that surface; fall when the flight is abandoned, get knocked back by hits.
// Its body is moved only by explicit position moves, never by forces.
class PlayerController : public engine::Component, public HeroState {
  public:
    static PlayerController* Instance() { return s_instance.Get(); }

    InputPlayer* inputPlayer = nullptr;
    AnimPlayerController* animationController = nullptr;
    HealthController* healthController = nullptr;
    GrapplingGun* grapplingGun = nullptr;
    int pullSpeed = 50;
    PlaneChecker* bottomPlaneChecker = nullptr;
    engine::Transform* gunPointLeft = nullptr;
    engine::Transform* gunPointRight = nullptr;
    engine::Transform* directionArrow = nullptr;
    engine::Vec3 offSetBody[PLANE_DIRECTION_COUNT] = {};
    engine::Vec3 pointCheckCornerOffSet[PLANE_DIRECTION_COUNT] = {};
    RagdollController* ragdollController = nullptr;
    PlayerConfigure playerConfigure;
    float distanceToReboundAnimation[PLANE_DIRECTION_COUNT] = {0, 1, 2, 0.5f, 0.5f};
    PlaneDirection currentPlaneDirection = PlaneDirection::None;
    Direction faceDirection = Direction::Right;
    engine::Transform* bodyCenter = nullptr;
    float offsetRebound = 0.01f;
    float accForce = 0.5f;
    float hitSpeed = 1;
    float distanceToFall = 0.75f;
    float fallSpeed = 2;
    float xa = 3;

    // HeroState
    bool IsDeath() const override { return isDeath; }
    bool IsMove() const override { return isMove; }
    bool IsFall() const override { return isFall; }
    engine::Vec3 MoveDirection() const override;
    engine::Transform* BodyCenter() const override { return bodyCenter; }

    bool IsHit() const { return isHit; }
    bool IsAim() const { return isAim; }
    bool IsShooting() const { return isShooting; }
    bool RequestShoot() const { return requestShoot; }
    PlaneDirection TargetPlaneDirection() const { return targetPlaneDirection; }
    const ShootData* LastShot() const { return hasShot ? &shootData : nullptr; }
    // Where the current flight ends: on the landing object, in the plane z = 0.
    engine::Vec3 LandingPoint() const;

    void SetMaxHealth(int maxHealth, int currentHealth);
    void GetHit(engine::Vec3 hitPoint, engine::Vec3 hitForce);
    void Fall();
    void SetFaceDirection(Direction face);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static constexpr const char* ANIM_AIM_NONE = "";

    // Drops an aim in progress without a shot, back to normal time.
    void CancelAim() { OnCancelAim(); }

  private:
    void OnStartAim(int angle);
    void OnStayAim(int angle);
    void OnEndAim(int angle);
    void OnCancelAim();
    void OnTensioned(engine::Collider* c);
    void OnTakeDamage(engine::Vec3 hitPoint, engine::Vec3 hitForce, int health, std::string_view enemy);

    void PlaceArrow(int angle);
    void ShowAimPose(int angle);
    void Shot();
    void ChooseTargetPlane();
    void ComputeLandingPoint();
    // From the landing point on the surface to the hero's origin.
    engine::Vec3 BodyOffset() const;
    engine::Vec3 CornerCorrection(Corner corner, engine::Vec3 s, PlaneDirection p);
    // Whether the body centred at `p` reaches more than a graze into the level's static geometry.
    bool InGeometry(engine::Vec2 p) const;
    // The first point from `p` back towards `from` where the body is out of static geometry (`from`
    // itself when none is): a landing beside a corner or on a part lying against a wall must not
    // end inside the wall, where no shot could leave it again.
    engine::Vec2 OutOfGeometry(engine::Vec2 p, engine::Vec2 from) const;
    // The landing point, or the nearest point short of it outside static geometry.
    engine::Vec3 ReachableLandingPoint() const;
    void MoveUpdate();
    void FallUpdate();
    void EndHit();
    // The hero stands on `c` until it lets go of it.
    void SetSurface(engine::Collider* c);
    // The surface the hero stands on is gone: destroyed, switched off, or no longer a surface
    // (a fallen plank turns into a piece).
    bool SurfaceGone() const;
    void Death(const std::string& method);
    void CrossFade(const char* anim, float transition = 0.1f);
    void CrossFadeIdle();
    void SetTimeScale(float scale);
    void SetTimeScaleNow(float scale);
    engine::Transform* Hand() const;
    engine::Routine RotateRoutine(engine::Quat target);

    static inline engine::Ref<PlayerController> s_instance;

    engine::Rigidbody* rig_ = nullptr;
    float bodyRadius = 0.5f;  // the body collider's, read when the hero wakes
    bool isMove = false;
    engine::Ref<engine::GameObject> moveTarget;
    engine::Vec3 moveTargetLast;  // where the landing object was last seen, should it vanish
    engine::Vec3 offsetMoveTarget;
    PlaneDirection targetPlaneDirection = PlaneDirection::None;
    ShootData shootData;
    bool hasShot = false;
    bool isAim = false;
    bool isShooting = false;
    bool isHit = false;
    bool isFall = false;
    engine::Vec3 hitForce;
    engine::Vec3 hitForceMax;
    bool isDeath = false;
    bool isRebound = false;
    float timeHit = 0;
    engine::RaycastHit hit;
    bool requestShoot = false;
    engine::Ref<engine::Collider> surface_;
    bool onSurface_ = false;
};

}  // namespace game
