/*
 * Drives the hero through a set of state flags: aim callbacks set isAim and then requestShoot,
 * FixedUpdate turns the request into a shot, and the gun's OnTensioned starts the flight.
 * MoveUpdate then pulls the body towards a landing point recomputed on each step, and LateUpdate
 * ends the flight. Hits and lost surfaces both go through GetHit, which breaks off an aim or a
 * flight and leaves FallUpdate in charge until the floor checker finds something or a new flight
 * begins.
 */
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/camera/ScreenShake.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Animation.h"
#include "game/common/GameData.h"
#include "game/common/GameSound.h"
#include "game/common/VibrateUtil.h"
#include "game/common/pool/FxSpiderWebProvider.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/player/AnimPlayerController.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/InputPlayer.h"
#include "game/gameplay/player/PlaneChecker.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using engine::Quat;
using engine::Time;
using engine::Vec3;
using P = Animation::Player;

namespace {

constexpr float AIM_TIME_SCALE = 0.1f;
constexpr float PLANE_TOLERANCE = 0.0001f;
constexpr float ROTATE_DURATION = 0.2f;

// Looked up by the index of the current plane, so the order must follow the enum: air first, then
// floor, ceiling and the two walls.
const char* const animAims[PLANE_DIRECTION_COUNT] = {P::AirAnim, P::GroundAim, P::CeilingAim, P::WallAim,
                                                     P::WallAim};
// No idle in the air.
const char* const animIdles[PLANE_DIRECTION_COUNT] = {nullptr, P::GroundIdle, P::CeilingIdle, P::WallIdle,
                                                      P::WallIdle};

// Tiny vectors become zero instead of being divided by a length near zero; a tap without a drag
// therefore reaches the gun as a zero direction.
Vec3 SafeNormal(Vec3 v) {
    return v.Magnitude() > 0.00001f ? v.Normalized() : Vec3::Zero();
}
engine::Vec2 XY(Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

void PlayerController::Awake() {
    s_instance = this;
    rig_ = GetComponent<engine::Rigidbody>();
    // Without a circle collider the default radius stays in use for the geometry tests.
    if (auto* body = GetComponent<engine::CircleCollider>()) bodyRadius = body->radius();
}

void PlayerController::OnDestroy() {
    // Cleared only while it still points here, so a hero that has registered since then is not
    // wiped out by the old one's destruction.
    if (s_instance.Get() == this) s_instance.Reset();
}

void PlayerController::OnEnable() {
    if (inputPlayer) {
        OwnWhileEnabled(inputPlayer->OnStartAim.AddListener([this](int a) { OnStartAim(a); }));
        OwnWhileEnabled(inputPlayer->OnStayAim.AddListener([this](int a) { OnStayAim(a); }));
        OwnWhileEnabled(inputPlayer->OnEndAim.AddListener([this](int a) { OnEndAim(a); }));
        OwnWhileEnabled(inputPlayer->OnCancelAim.AddListener([this](int) { OnCancelAim(); }));
    }
    if (grapplingGun)
        OwnWhileEnabled(grapplingGun->OnTensioned.AddListener([this](engine::Collider* c) { OnTensioned(c); }));
    if (healthController)
        OwnWhileEnabled(healthController->OnTakeDamage.AddListener(
            [this](Vec3 p, Vec3 f, int h, std::string_view e) { OnTakeDamage(p, f, h, e); }));
}

void PlayerController::Start() {
    CrossFade(P::GroundIdle);
}

// Gives the direction of the last shot that succeeded, even after the landing, because hasShot is
// not reset. Callers that need to know whether the hero is flying must ask IsMove as well.
Vec3 PlayerController::MoveDirection() const {
    if (!hasShot) return Vec3::Zero();
    return SafeNormal(shootData.direction);
}

void PlayerController::SetMaxHealth(int maxHealth, int currentHealth) {
    if (healthController) healthController->SetMaxHealth(maxHealth, currentHealth);
}

void PlayerController::CrossFade(const char* anim, float transition) {
    if (animationController && anim) animationController->CrossFade(anim, {.transition = transition});
}

void PlayerController::CrossFadeIdle() {
    CrossFade(animIdles[Index(currentPlaneDirection)]);
}

void PlayerController::SetTimeScale(float scale) {
    if (ControllerTimeScale* ts = ControllerTimeScale::Instance())
        ts->SetTimeScale(scale);
    else
        Time::SetTimeScale(scale);
}

void PlayerController::SetTimeScaleNow(float scale) {
    if (ControllerTimeScale* ts = ControllerTimeScale::Instance())
        ts->SetTimeScale(scale, 0);
    else
        Time::SetTimeScale(scale);
}

engine::Transform* PlayerController::Hand() const {
    return currentPlaneDirection == PlaneDirection::Up ? gunPointLeft : gunPointRight;
}

// ---- aiming

void PlayerController::OnStartAim(int angle) {
    // A press during a knock-back is ignored as a whole. Since isAim stays false, the later stay
    // and release of that same press do nothing either.
    if (isHit) return;
    // The current plane becomes Down only on landing, so this catches an aim begun in flight while
    // the ceiling bounce already plays, and shifts the hero one unit down.
    if (currentPlaneDirection != PlaneDirection::Down && animationController &&
        animationController->CurrentAnim() == P::CeilingBounce)
        transform()->Translate(Vec3{0, -1, 0});
    // Aiming in mid-flight gives the flight up: the hero counts as falling, and plane None selects
    // the air pose in ShowAimPose below.
    if (isMove) {
        isMove = false;
        isFall = true;
        currentPlaneDirection = PlaneDirection::None;
    }
    if (isShooting && grapplingGun) grapplingGun->RopeDisable(false);
    isAim = true;
    if (directionArrow) directionArrow->gameObject()->SetActive(true);
    PlaceArrow(angle);
    ShowAimPose(angle);
    if (grapplingGun) grapplingGun->RopeDisable(false);
    SetTimeScale(AIM_TIME_SCALE);
}

void PlayerController::OnStayAim(int angle) {
    if (!isAim) return;
    PlaceArrow(angle);
    ShowAimPose(angle);
}

void PlayerController::OnEndAim(int /*angle*/) {
    // GetHit clears isAim, so releasing a finger held through a hit neither fires nor touches the
    // time scale.
    if (!isAim) return;
    if (directionArrow) directionArrow->gameObject()->SetActive(false);
    isAim = false;
    // The shot is only requested here; FixedUpdate fires it, which keeps the gun's work inside the
    // physics step.
    requestShoot = true;
    SetTimeScale(1);
}

void PlayerController::OnCancelAim() {
    if (!isAim) return;
    if (directionArrow) directionArrow->gameObject()->SetActive(false);
    isAim = false;
    if (!isFall && !isHit) CrossFadeIdle();
    SetTimeScale(1);
}

void PlayerController::PlaceArrow(int angle) {
    if (!directionArrow) return;
    if (engine::Transform* hand = Hand()) directionArrow->SetPosition(hand->position());
    directionArrow->SetRotation(Quat::Euler(0, 0, static_cast<float>(angle)));
}

void PlayerController::ShowAimPose(int angle) {
    if (!animationController) return;
    // The clip serves as a dial, with the angle as a fraction of its length. For a hero facing
    // left the angle is mirrored: 90 gives 0.25 when facing right, but 360 - 90 = 270, so 0.75,
    // when facing left.
    const int a = faceDirection == Direction::Left ? 360 - angle : angle;
    animationController->Play(animAims[Index(currentPlaneDirection)], 0, static_cast<float>(a) / 360.0f, 0);
}

// ---- physics step

void PlayerController::FixedUpdate() {
    // Standing on something that went away drops the hero as a door opening does.
    if (!isHit && !isFall && !isMove && SurfaceGone()) Fall();
    // A hit or fall takes precedence over a flight, so starting a flight has to clear isFall. The
    // shot request is handled whichever branch ran, which lets the hero fire while falling.
    if (isHit || isFall)
        FallUpdate();
    else if (isMove)
        MoveUpdate();
    if (requestShoot) Shot();
}

void PlayerController::Shot() {
    requestShoot = false;
    if (!inputPlayer || !grapplingGun) return;
    const Vec3 d = SafeNormal(inputPlayer->finger - inputPlayer->anchor);
    ShootData* data = grapplingGun->Shoot(d, Hand());
    // Nothing was hit, so the aim pose gives way to the idle one. In the air there is no idle clip
    // and CrossFade skips the null name.
    if (!data) {
        CrossFadeIdle();
        return;
    }
    shootData = *data;
    hasShot = true;
    isShooting = true;
    // The plane must be chosen before the landing point, because the corner clearance and the body
    // offset are both looked up by it.
    ChooseTargetPlane();
    ComputeLandingPoint();
    AudioController::PlaySound(GameSound::SpiderShoot);
    VibrateUtil::VibrateLightImpact();
}

// The plane is named after the way the surface faces: normal (0, 1, 0) is a floor and gives Up,
// (1, 0, 0) is a wall facing right and gives Right. Slanted normals are decided by y alone, so
// (0.6, 0.8, 0) gives Up and (0.6, -0.8, 0) gives Down.
void PlayerController::ChooseTargetPlane() {
    const Vec3 n = shootData.normalPlane;
    if (std::fabs(n.y - 1) < PLANE_TOLERANCE)
        targetPlaneDirection = PlaneDirection::Up;
    else if (std::fabs(n.y + 1) < PLANE_TOLERANCE)
        targetPlaneDirection = PlaneDirection::Down;
    else if (std::fabs(n.x - 1) < PLANE_TOLERANCE)
        targetPlaneDirection = PlaneDirection::Right;
    else if (std::fabs(n.x + 1) < PLANE_TOLERANCE)
        targetPlaneDirection = PlaneDirection::Left;
    else if (n.y > 0)
        // A ramp is stood on: hanging from its upper face would put the body inside it.
        targetPlaneDirection = PlaneDirection::Up;
    else
        targetPlaneDirection = PlaneDirection::Down;  // a slanted underside hangs like a ceiling
}

// Looks from the landing point towards the neighbouring surface, against the clearance vector v,
// and returns the push needed to restore the full clearance. With v = (-0.5, 0, 0) and a wall
// found 0.2 to the right, the result is (0.2, 0, 0) + v = (-0.3, 0, 0). A zero v, no hit or enough
// room gives zero.
Vec3 PlayerController::CornerCorrection(Corner corner, Vec3 s, PlaneDirection p) {
    const Vec3 o = s + pointCheckCornerOffSet[Index(p)];
    const Vec3 v = playerConfigure.Get(corner, p);
    const float vm = v.Magnitude();
    const Vec3 dir = vm > 0.00001f ? v * (-1.0f / vm) : Vec3::Zero();
    const int mask = grapplingGun ? ~grapplingGun->layerNotPlane : engine::Physics::DEFAULT_RAYCAST_LAYERS;
    if (dir.SqrMagnitude() == 0 || !GrapplingGun::CastSurfaceRay(XY(o), XY(dir), hit, mask))
        return Vec3::Zero();
    const Vec3 h{hit.point.x, hit.point.y, o.z};
    if ((h - o).Magnitude() < vm) return (h - o) + v;
    return Vec3::Zero();
}

void PlayerController::ComputeLandingPoint() {
    engine::GameObject* stop = shootData.targetStop.Get();
    moveTarget = stop;
    moveTargetLast = stop ? stop->transform()->position() : Vec3::Zero();
    const Vec3 s = shootData.stopPosition;
    const PlaneDirection p = targetPlaneDirection;
    const Vec3 u = SafeNormal(shootData.direction);
    Corner corner;
    if (u.x >= 0)
        corner = u.y >= 0 ? Corner::TopRight : Corner::BottomRight;
    else
        corner = u.y >= 0 ? Corner::TopLeft : Corner::BottomLeft;
    Vec3 c = CornerCorrection(corner, s, p);
    // A shot going up may still land just above a ledge or floor, so when the upper corner needs
    // no push the lower corner on the same side is tried. Downward shots have no second try.
    if (c.SqrMagnitude() < 1e-10f) {
        if (corner == Corner::TopRight)
            c = CornerCorrection(Corner::BottomRight, s, p);
        else if (corner == Corner::TopLeft)
            c = CornerCorrection(Corner::BottomLeft, s, p);
    }
    // Stored relative to the object that was hit, so the landing point travels with it. With the
    // object at (10, 0), the stop at (10, 2) and a body offset of (-0.5, 0), this is (-0.5, 2); if
    // the object moves to (11, 0), the hero lands at (10.5, 2).
    offsetMoveTarget = c + BodyOffset() + s - moveTargetLast;
    if (rig_) {
        const Vec3 landing = LandingPoint();
        const engine::Vec2 free = OutOfGeometry(XY(landing), rig_->position());
        offsetMoveTarget += Vec3{free.x - landing.x, free.y - landing.y, 0};
    }
}

// Reads rig_ unchecked, so callers must test it first, as MoveUpdate and LateUpdate do.
Vec3 PlayerController::ReachableLandingPoint() const {
    const Vec3 p = LandingPoint();
    // What the hero flies to may move on (a falling part, a platform) and carry the point into a wall.
    const engine::Vec2 free = OutOfGeometry(XY(p), rig_->position());
    return {free.x, free.y, p.z};
}

bool PlayerController::InGeometry(engine::Vec2 p) const {
    // A graze is allowed: a wall landing beside a ramp's foot touches the slope.
    constexpr float GRAZE = 0.1f;
    const float r = bodyRadius - GRAZE;
    engine::Collider* found[8];
    const int mask = grapplingGun ? ~grapplingGun->layerNotPlane : engine::Physics::DEFAULT_RAYCAST_LAYERS;
    const int n =
        engine::Physics::OverlapCircleNonAlloc(p, r, found, 8, mask, engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        // Only colliders without a body or with a static one count as walls. Boxes and platforms
        // moved by a body of another type do not block a landing point.
        const engine::Rigidbody* body = found[i]->attachedRigidbody();
        if (!body || body->bodyType() == engine::RigidbodyType::Static) return true;
    }
    return false;
}

engine::Vec2 PlayerController::OutOfGeometry(engine::Vec2 p, engine::Vec2 from) const {
    if (!InGeometry(p)) return p;
    constexpr float STEP = 0.05f;
    const engine::Vec2 d = from - p;
    const float length = d.Magnitude();
    // Walks back in steps of 0.05: a distance of 0.12 gives two tries, at 0.05 and 0.10, before
    // falling back to `from`. If both points coincide there are no steps, so the division by
    // length is not reached.
    const int steps = static_cast<int>(length / STEP);
    for (int i = 1; i <= steps; ++i) {
        const engine::Vec2 q = p + d * (static_cast<float>(i) * STEP / length);
        if (!InGeometry(q)) return q;
    }
    return from;
}

Vec3 PlayerController::BodyOffset() const {
    const Vec3 authored = offSetBody[Index(targetPlaneDirection)];
    const Vec3 n = shootData.normalPlane;
    const bool level =
        std::fabs(std::fabs(n.x) - 1) < PLANE_TOLERANCE || std::fabs(std::fabs(n.y) - 1) < PLANE_TOLERANCE;
    // Walls, floors and ceilings use the offset as set. On a slant only its length counts: an
    // offset of (0, 0.5, 0) on normal (0.6, 0.8, 0) becomes (0.3, 0.4, 0).
    if (level || n.SqrMagnitude() < 1e-10f) return authored;
    // A slant is kept at the body's distance along its normal: straight up or down from the hit
    // the body would sink into it, as deep as the slope is steep.
    return SafeNormal(n) * authored.Magnitude();
}

Vec3 PlayerController::LandingPoint() const {
    const engine::GameObject* target = moveTarget.Get();
    // If the object is gone, the position recorded at the shot stands in for it, and the flight
    // still has an end.
    Vec3 p = (target ? target->transform()->position() : moveTargetLast) + offsetMoveTarget;
    p.z = 0;
    return p;
}

// ---- flight

void PlayerController::OnTensioned(engine::Collider* /*c*/) {
    isShooting = false;
    isRebound = false;
    const TypeObject type = shootData.typeTarget;
    // These targets take the line but do not pull the hero: the rope is dropped and no flight
    // starts, so a hero who was falling goes on falling.
    if (type == TypeObject::Switch || type == TypeObject::GroundBox) {
        CrossFadeIdle();
        if (grapplingGun) grapplingGun->RopeDisable(false);
        return;
    }
    if (type != TypeObject::Box && type != TypeObject::Enemy && type != TypeObject::Heavy) {
        FxSpiderWebProvider* pool = FxSpiderWebProvider::Instance();
        if (engine::GameObject* web = pool ? pool->GetPooledObject() : nullptr) {
            engine::Transform* t = web->transform();
            t->SetPosition(shootData.hitPosition);
            switch (targetPlaneDirection) {
                case PlaneDirection::Up:
                    t->SetEulerAngles({-90, -90, 0});
                    t->Translate({0, 0.08f, 0});
                    break;
                case PlaneDirection::Down:
                    t->SetEulerAngles({-90, -90, 0});
                    t->Translate({0, -0.05f, 0});
                    break;
                case PlaneDirection::Right:
                    t->SetEulerAngles({0, -90, 0});
                    t->Translate({0.05f, 0, 0});
                    break;
                case PlaneDirection::Left:
                    t->SetEulerAngles({0, -90, 0});
                    break;
                case PlaneDirection::None:
                    break;
            }
            web->SetActive(true);
        }
    }
    // FixedUpdate would keep choosing FallUpdate over MoveUpdate if this stayed set after a shot
    // fired in the air.
    isFall = false;
    const int angle = inputPlayer ? inputPlayer->Angle() : 0;
    // Angles run counter-clockwise from up, so 90 faces left and 270 faces right; exactly up (0)
    // and down (180) count as left.
    SetFaceDirection(angle <= 180 ? Direction::Left : Direction::Right);
    const float dy = LandingPoint().y - transform()->position().y;
    isMove = true;
    // Height decides before the target type does: with xa at 3, a box four units above gets the
    // ceiling swing, and the attack clip plays only for boxes and enemies within three units up or
    // down.
    if (dy > xa)
        CrossFade(P::CeilingSwing);
    else if (dy < -xa)
        CrossFade(P::GroundSwing);
    else if (type == TypeObject::Box || type == TypeObject::Enemy)
        CrossFade(P::Attack1, 0);
    else
        CrossFade(P::WallSwing);
}

void PlayerController::MoveUpdate() {
    if (!rig_) return;
    const Vec3 target = ReachableLandingPoint();
    const engine::Vec2 pos = rig_->position();
    // MoveTowards stops at the target instead of passing it, which lets LateUpdate detect arrival
    // with a small tolerance. At a speed of 50 and a step of 0.02 s the hero covers one unit per
    // step.
    const Vec3 next =
        Vec3::MoveTowards({pos.x, pos.y, 0}, target, static_cast<float>(pullSpeed) * Time::fixedDeltaTime);
    rig_->MovePosition(XY(next));
    // The bounce clip starts shortly before contact, at a distance set per plane, and isRebound
    // keeps it from restarting on each remaining step. OnTensioned resets the flag for the next
    // flight.
    if (!isRebound &&
        (XY(next) - XY(target)).Magnitude() <= distanceToReboundAnimation[Index(targetPlaneDirection)]) {
        isRebound = true;
        switch (targetPlaneDirection) {
            case PlaneDirection::Right:
            case PlaneDirection::Left:
                CrossFade(P::WallBounce);
                break;
            case PlaneDirection::Up:
                CrossFade(P::GroundBounce);
                break;
            case PlaneDirection::Down:
                CrossFade(P::CeilingBounce, 0.2f);
                break;
            case PlaneDirection::None:
                break;
        }
    }
}

void PlayerController::LateUpdate() {
    if (isHit || isFall || !isMove || !rig_) return;
    const Vec3 target = ReachableLandingPoint();
    // Arrival is judged by the body's actual position, not by the move requested in MoveUpdate.
    // The remaining gap, below offsetRebound, is closed by setting the position to the target.
    if ((rig_->position() - XY(target)).Magnitude() >= offsetRebound) return;
    isMove = false;
    currentPlaneDirection = targetPlaneDirection;
    engine::GameObject* landedOn = moveTarget.Get();
    SetSurface(landedOn ? landedOn->GetComponent<engine::Collider>() : nullptr);
    if (grapplingGun) grapplingGun->RopeDisable(false);
    transform()->SetPosition(target);
    ScreenShake::Shake(ScreenShake::LANDING, 0.15f);  // a flight always ends hard
    // The idle pose comes from the landing clip's end event.
}

// ---- falling and hits

void PlayerController::FallUpdate() {
    if (!rig_) return;
    const float dt = Time::fixedDeltaTime;
    if (isHit) {
        const engine::Vec2 p = rig_->position();
        const Vec3 step = hitForce * (hitSpeed * dt);
        // The push fades linearly and is gone when timeHit reaches 1, which takes 2 s with
        // accForce at 0.5. A plain Fall has no force from the start, so it ends once timeHit
        // passes 0.5, after about 1 s. Until then the hero does not sink, because this branch
        // returns before the falling code.
        timeHit += dt * accForce;
        const float t = engine::Mathf::Clamp01(timeHit);
        hitForce = hitForceMax + (Vec3::Zero() - hitForceMax) * t;
        if (hitForce.SqrMagnitude() < 1e-10f && timeHit > 0.5f) EndHit();
        // A kinematic body is not stopped by walls: a knock-back towards one stops at it.
        if (!InGeometry(p + XY(step))) rig_->MovePosition(p + XY(step));
        return;
    }
    // The floor is looked for before moving, so the hero does not sink another step into a floor
    // already reached.
    if (engine::Collider* floor = bottomPlaneChecker ? bottomPlaneChecker->GetData() : nullptr) {
        SetSurface(floor);
        CrossFade(P::GroundIdle);
        currentPlaneDirection = PlaneDirection::Up;
        isFall = false;
        return;
    }
    rig_->MovePosition(rig_->position() + engine::Vec2{0, -fallSpeed * dt});
}

void PlayerController::SetSurface(engine::Collider* c) {
    // A null surface vanished during the flight: the hero arrives on nothing and drops.
    surface_ = c;
    // Kept apart from surface_ because a null reference alone cannot tell a surface that vanished
    // from a hero who has not stood on one yet; only the first may start a fall.
    onSurface_ = true;
}

bool PlayerController::SurfaceGone() const {
    if (!onSurface_) return false;
    const engine::Collider* c = surface_.Get();
    if (!c || !c->isActiveAndEnabled()) return true;
    const int notSurface = grapplingGun ? grapplingGun->layerNotPlane : 0;
    // layerNotPlane is a bit mask: a surface on layer 8 counts as gone when bit 8 is set. Without
    // a gun the mask is 0 and no layer counts.
    return ((notSurface >> c->gameObject()->layer) & 1) != 0;
}

void PlayerController::GetHit(Vec3 /*hitPoint*/, Vec3 force) {
    // Otherwise SurfaceGone would report the old surface again after the fall.
    onSurface_ = false;
    CrossFade(P::GetHit);
    isAim = false;
    if (directionArrow) directionArrow->gameObject()->SetActive(false);
    isHit = true;
    isFall = true;
    // Must run before the plane is reset to None below, since only a hero hanging from a ceiling
    // is moved down.
    if (currentPlaneDirection == PlaneDirection::Down) transform()->Translate({0, -distanceToFall, 0});
    // Protection lasts as long as the knock-back; EndHit lifts it and switches the animation back
    // on.
    if (healthController) healthController->SetProtected(true);
    hitForceMax = force;
    timeHit = 0;
    hitForce = force;
    if (grapplingGun) grapplingGun->RopeDisable(false);
    isMove = false;
    if (animationController) animationController->SetEnabled(false);
    currentPlaneDirection = PlaneDirection::None;
    SetTimeScaleNow(1);
}

void PlayerController::Fall() {
    GetHit(Vec3::Zero(), Vec3::Zero());
}

void PlayerController::EndHit() {
    if (animationController) animationController->SetEnabled(true);
    // isFall stays set, so the next physics step goes on with the descent to the floor.
    isHit = false;
    if (healthController) healthController->SetProtected(false);
}

void PlayerController::OnTakeDamage(Vec3 hitPoint, Vec3 force, int health, std::string_view enemy) {
    // Health is stored before the branch, so a fatal hit is recorded too. A value of 1 or more
    // knocks the hero back, 0 or less kills.
    GameData::SetCurrentHealth(health);
    if (health >= 1)
        GetHit(hitPoint, force);
    else
        Death(std::string(enemy));
    AudioController::PlaySound(GameSound::PlayerGetHit);
    VibrateUtil::VibrateLightImpact();
}

void PlayerController::Death(const std::string& method) {
    if (grapplingGun) grapplingGun->RopeDisable(false);
    isDeath = true;
    SetTimeScaleNow(1);
    // The animation is switched off before the ragdoll takes over, so the two do not both pose the
    // bones.
    if (animationController) animationController->SetEnabled(false);
    SetEnabled(false);
    if (ragdollController) {
        engine::Rig* rig = animationController && animationController->animator
                               ? animationController->animator->rig()
                               : nullptr;
        // The ragdoll is built from the rig only when it has no bodies yet, so bodies that were
        // set up beforehand are kept.
        if (ragdollController->ragdollRigidbodies.empty() && rig) ragdollController->BuildFromRig(*rig);
        ragdollController->SetRagdollActive(true);
    }
    // Posted last, so listeners find isDeath set and normal time requested; the event carries the
    // attacker's name as received.
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PlayerDied, kit::EventParam{method});
}

// ---- facing

void PlayerController::SetFaceDirection(Direction face) {
    faceDirection = face;
    // The numeric value of the enum is used as the x scale, so changing the values of Direction
    // would resize or flip the model.
    transform()->SetLocalScale({static_cast<float>(face), 1, 1});
    const Quat target = Quat::Euler(0, face == Direction::Right ? 90.0f : 270.0f, 0);
    StartCoroutine(RotateRoutine(target));
}

engine::Routine PlayerController::RotateRoutine(Quat target) {
    co_await engine::WaitForFixedUpdate{};
    co_await engine::WaitForFixedUpdate{};
    // Read after the two waits, so the turn starts from the rotation the hero has by then.
    const Quat start = transform()->localRotation();
    float elapsed = 0;
    while (elapsed < ROTATE_DURATION) {
        transform()->SetLocalRotation(Quat::Slerp(start, target, elapsed / ROTATE_DURATION));
        elapsed += Time::fixedDeltaTime;
        co_await engine::WaitForFixedUpdate{};
    }
    // The loop stops before the fraction reaches 1, so the exact target has to be set here.
    transform()->SetLocalRotation(target);
}

}  // namespace game
