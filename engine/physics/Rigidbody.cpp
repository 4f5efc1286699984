/*
 * Wraps one Box2D body, keeping its settings in fields so that they outlive it and can be set
 * before it exists. OnEnable registers the component with the physics world and OnDisable takes it
 * out. While body_ is null, setters only store their value, whereas forces, velocities and moves
 * go through Ready and are dropped with a warning. Degrees are turned into radians on the way in
 * and back on the way out. The drawing pose is blended from the last two step poses unless the
 * transform has been moved since.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

// Covers destruction while a body still exists, so that the world does not keep a pointer to a
// dead component.
Rigidbody::~Rigidbody() {
    if (body_ && world_) world_->RemoveRigidbody(this);
}

// The world is looked up again at every enable. If there is none, body_ stays null and calls that
// need a body warn.
void Rigidbody::OnEnable() {
    world_ = Physics::World();
    if (world_) world_->AddRigidbody(this);
}

// world_ keeps its value after this, so body_ is the pointer to test for whether the body exists.
void Rigidbody::OnDisable() {
    if (world_ && body_) world_->RemoveRigidbody(this);
}

// Gate for calls that make no sense without a body. The parameter is the caller's own name, used
// in the log line, and gameObject() is tested first because name() is asked for only when there is
// an object.
bool Rigidbody::Ready(const char* what) const {
    if (body_) return true;
    Log::Warning(std::string("Rigidbody::") + what + " on \"" + (gameObject() ? name() : "?") +
                 "\": the body is not in the world (object inactive or component disabled)");
    return false;
}

// Writes the whole group of simple settings each time, so setters can call it in any order. Body
// type, mass and position freezes are not part of it.
void Rigidbody::ApplySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetBullet(bullet_);
    const bool fixed = (constraints_ & RigidbodyConstraints::FreezeRotation) != 0;
    // Box2D recomputes the mass from the shapes when fixed rotation changes, which would lose
    // mass_, so the mass is put back straight after. The comparison avoids that work when nothing
    // changed.
    if (body_->IsFixedRotation() != fixed) {
        body_->SetFixedRotation(fixed);
        world_->ApplyMass(this);
    }
}

void Rigidbody::SetBodyType(RigidbodyType t) {
    if (type_ == t) return;
    type_ = t;
    if (!body_) return;
    body_->SetType(t == RigidbodyType::Kinematic
                       ? b2_kinematicBody
                       : (t == RigidbodyType::Static ? b2_staticBody : b2_dynamicBody));
    if (t != RigidbodyType::Dynamic) {
        // Kinematic bodies here go where MovePosition or the transform puts them; they do not coast.
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetAngularVelocity(0);
    }
    // SetType also makes Box2D recompute the mass from the shapes, so this has to come after it.
    world_->ApplyMass(this);
    body_->SetAwake(true);
}

void Rigidbody::SetMass(float m) {
    // Written as a negation so that NaN is caught too: NaN <= 0 would be false and let it through.
    if (!(m > 0)) {
        Log::Warning("Rigidbody::SetMass: mass must be positive, got " + std::to_string(m) +
                     "; using 0.0001");
        m = 1e-4f;
    }
    mass_ = m;
    if (body_) world_->ApplyMass(this);
}

void Rigidbody::SetGravityScale(float s) {
    gravityScale_ = s;
    ApplySettings();
    // Box2D does not integrate a sleeping body, so without this a resting body would ignore its
    // new gravity.
    if (body_) body_->SetAwake(true);
}

void Rigidbody::SetDrag(float d) {
    // Box2D scales velocity by 1 / (1 + dt * damping), so a negative value would speed the body
    // up.
    drag_ = d < 0 ? 0 : d;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    ApplySettings();
}

void Rigidbody::SetConstraints(uint32_t c) {
    constraints_ = c;
    if (body_) {
        const b2Vec2 p = body_->GetPosition();
        // The anchor is taken afresh at every call, even one that repeats the same flags, so a
        // second call freezes the body where it is now.
        frozenPos_ = {p.x, p.y};
        if (c & RigidbodyConstraints::FreezeRotation) body_->SetAngularVelocity(0);
        body_->SetAwake(true);
    }
    ApplySettings();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation i) {
    interpolation_ = i;
}

void Rigidbody::SetBullet(bool on) {
    bullet_ = on;
    ApplySettings();
}

Vec2 Rigidbody::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 v) {
    // A missing body warns, but a static one is skipped silently. With FreezePositionX set, a
    // velocity of (3, 4) goes in as (0, 4).
    if (!Ready("SetVelocity") || type_ == RigidbodyType::Static) return;
    if (constraints_ & RigidbodyConstraints::FreezePositionX) v.x = 0;
    if (constraints_ & RigidbodyConstraints::FreezePositionY) v.y = 0;
    body_->SetLinearVelocity(B(v));
    // Box2D wakes the body by itself only for a non-zero velocity; this wakes it for zero as well.
    body_->SetAwake(true);
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody::SetAngularVelocity(float degPerSecond) {
    if (!Ready("SetAngularVelocity") || type_ == RigidbodyType::Static) return;
    body_->SetAngularVelocity(degPerSecond * Mathf::Deg2Rad);
    body_->SetAwake(true);
}

Vec2 Rigidbody::position() const {
    if (!body_) return transform()->position().XY();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : 0.0f;
}

Vec2 Rigidbody::worldCenterOfMass() const {
    if (!body_) return position();
    const b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

// Only notes the request. position() still gives the old place until the world carries it out, and
// a second call before then replaces the first.
void Rigidbody::MovePosition(Vec2 p) {
    if (!Ready("MovePosition")) return;
    hasMove_ = true;
    movePos_ = p;
}

void Rigidbody::MoveRotation(float deg) {
    if (!Ready("MoveRotation")) return;
    hasMoveRotation_ = true;
    moveAngle_ = deg * Mathf::Deg2Rad;
}

// Box2D knows only forces and impulses, so the two modes that ignore mass are multiplied by it and
// the division cancels out. With mass 2, an Acceleration of (0, 10) becomes a force of (0, 20),
// which again gives 10. Bodies that are not dynamic are skipped silently, and the true argument
// wakes a sleeping one.
void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
    if (!Ready("AddForce") || type_ != RigidbodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            body_->ApplyForceToCenter(B(force), true);
            break;
        case ForceMode::Acceleration:
            body_->ApplyForceToCenter(B(force * body_->GetMass()), true);
            break;
        case ForceMode::Impulse:
            body_->ApplyLinearImpulseToCenter(B(force), true);
            break;
        case ForceMode::VelocityChange:
            body_->ApplyLinearImpulseToCenter(B(force * body_->GetMass()), true);
            break;
    }
}

// The position is a world point. Off the centre of mass, the same push also turns the body.
void Rigidbody::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode mode) {
    if (!Ready("AddForceAtPosition") || type_ != RigidbodyType::Dynamic) return;
    const float m = body_->GetMass();
    switch (mode) {
        case ForceMode::Force:
            body_->ApplyForce(B(force), B(position), true);
            break;
        case ForceMode::Acceleration:
            body_->ApplyForce(B(force * m), B(position), true);
            break;
        case ForceMode::Impulse:
            body_->ApplyLinearImpulse(B(force), B(position), true);
            break;
        case ForceMode::VelocityChange:
            body_->ApplyLinearImpulse(B(force * m), B(position), true);
            break;
    }
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!Ready("AddTorque") || type_ != RigidbodyType::Dynamic) return;
    const float i = body_->GetInertia();
    switch (mode) {
        case ForceMode::Force:
            body_->ApplyTorque(torque, true);
            break;
        case ForceMode::Acceleration:
            body_->ApplyTorque(torque * i, true);
            break;
        case ForceMode::Impulse:
            body_->ApplyAngularImpulse(torque, true);
            break;
        case ForceMode::VelocityChange:
            body_->ApplyAngularImpulse(torque * i, true);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Ready("AddExplosionForce") || type_ != RigidbodyType::Dynamic) return;
    const Vec2 com = worldCenterOfMass();
    const Vec2 c = centre.XY();
    const float dist = Vec2::Distance(com, c);
    // A radius of zero or less skips both the range check and the falloff, which also avoids
    // dividing by zero.
    if (radius > 0 && dist > radius) return;
    // With radius 4 and distance 1 the factor is 0.75, so a force of 100 pushes with 75.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Only the direction uses the lowered point; the distance above is from the real centre. For a
    // centre at (0, 0), a body at (3, 0) and a modifier of 4, the direction is (3, 4) / 5 = (0.6,
    // 0.8).
    Vec2 dir = (com - Vec2{c.x, c.y - upwardsModifier}).Normalized();
    // A body exactly on that point has no direction to be pushed in, so it goes up.
    if (dir.SqrMagnitude() == 0) dir = Vec2::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody::Sleep() {
    if (body_) body_->SetAwake(false);
}

bool Rigidbody::IsSleeping() const {
    return body_ && !body_->IsAwake();
}

bool Rigidbody::MovedSinceStep() const {
    // Game code placed it since the last step (its transform's chain version moved on): that
    // placement is where it is drawn.
    return !body_ || PhysicsWorld::ChainVersion(transform()) != syncedVersion_;
}

Vec2 Rigidbody::InterpolatedPosition() const {
    // Blending after a teleport would draw the object sliding from its old place, so the transform
    // is used directly. The same path serves a component without a body.
    if (MovedSinceStep()) return transform()->position().XY();
    if (interpolation_ != RigidbodyInterpolation::Interpolate) return currPos_;
    return Vec2::Lerp(prevPos_, currPos_, Time::fixedAlpha());
}

float Rigidbody::InterpolatedRotation() const {
    if (MovedSinceStep()) return PhysicsWorld::RollOf(transform()) * Mathf::Rad2Deg;
    // Angles are blended as plain numbers, with no shorter way round: from 350 to 370 degrees the
    // halfway pose is 360.
    const float a = interpolation_ == RigidbodyInterpolation::Interpolate
                        ? Mathf::LerpUnclamped(prevAngle_, currAngle_, Time::fixedAlpha())
                        : currAngle_;
    return a * Mathf::Rad2Deg;
}

}  // namespace engine
