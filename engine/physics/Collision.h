#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec2 point;
    // Points from the other collider towards the one receiving the notice.
    Vec2 normal;
    float separation = 0;
};

// What a collision notice carries. Pointers are valid for the duration of the call.
struct Collision {
    static constexpr int MAX_CONTACTS = 2;

    Collider* collider = nullptr;       // the other collider
    GameObject* gameObject = nullptr;   // the other collider's object
    Rigidbody* rigidbody = nullptr;     // the other side's body, null for a static collider
    Collider* otherCollider = nullptr;  // the receiver's own collider in this contact
    // Velocity of the other side relative to the receiver when the contact began (zero on exit).
    Vec2 relativeVelocity;
    int contactCount = 0;
    ContactPoint contacts[MAX_CONTACTS];

    Transform* transform() const;
    const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

// One hit of a ray cast or shape cast.
struct RaycastHit {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast length
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
