#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType { Dynamic, Kinematic, Static };
enum class RigidbodyInterpolation { None, Interpolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace RigidbodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1u << 0;
inline constexpr uint32_t FreezePositionY = 1u << 1;
inline constexpr uint32_t FreezeRotation = 1u << 2;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A body in the x-y plane. Colliders on this object and on descendants without a nearer
// Rigidbody become its shapes. Settings may be changed at any time; forces and velocities need
// the body to be enabled in the hierarchy (they are dropped with a warning otherwise).
// Rotation here is the roll about z, in degrees; angular velocity is in degrees per second.
class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    RigidbodyType bodyType() const { return type_; }
    void SetBodyType(RigidbodyType t);
    bool isKinematic() const { return type_ == RigidbodyType::Kinematic; }
    void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType::Kinematic : RigidbodyType::Dynamic); }

    float mass() const { return mass_; }
    void SetMass(float m);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool useGravity() const { return gravityScale_ != 0.0f; }
    void SetUseGravity(bool on) { SetGravityScale(on ? 1.0f : 0.0f); }
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t c);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i);
    bool bullet() const { return bullet_; }
    void SetBullet(bool on);  // continuous collision against other moving bodies

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    Vec2 position() const;  // the body's pose as of the last step (or move)
    float rotation() const;
    Vec2 worldCenterOfMass() const;

    // Kinematic bodies travel there during the next step, pushing what is in the way; other
    // bodies are placed there at the next step.
    void MovePosition(Vec2 p);
    void MoveRotation(float deg);

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre` with a force falling off linearly to zero at `radius` (radius 0:
    // no falloff, no range limit). The direction is taken from a point `upwardsModifier` below the
    // centre, which lifts what it pushes. Distance is measured to the body's centre of mass.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // The pose for drawing: between the last two steps at the frame's fixed-step fraction when
    // interpolation is on, the last step's pose otherwise, and the transform's own pose when game
    // code has placed the object since the step. The transform itself keeps the step's pose.
    Vec2 InterpolatedPosition() const;
    float InterpolatedRotation() const;

    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void ApplySettings();
    bool MovedSinceStep() const;
    bool Ready(const char* what) const;

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    RigidbodyType type_ = RigidbodyType::Dynamic;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = RigidbodyConstraints::None;
    bool bullet_ = false;

    // Bookkeeping of the world.
    uint32_t syncedVersion_ = 0;  // the transform chain's version when the world last wrote or read it
    Vec3 builtScale_{1, 1, 1};
    Vec2 prevPos_, currPos_;               // the last two step poses, for drawing in between
    float prevAngle_ = 0, currAngle_ = 0;  // radians
    Vec2 frozenPos_;
    bool hasMove_ = false, hasMoveRotation_ = false;
    Vec2 movePos_;
    float moveAngle_ = 0;
    int depth_ = 0;
    Rigidbody* parentBody_ = nullptr;  // nearest body up the hierarchy, refreshed on re-sort
    bool written_ = false;             // its transform was written this step (bodies below it moved with it)
    size_t listIndex_ = 0;             // its place in the world's body list
    int attachedColliders_ = 0;        // registered colliders whose body this is
};

}  // namespace engine
