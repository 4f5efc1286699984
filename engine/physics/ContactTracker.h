#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class b2World;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider;
class Rigidbody;

// Keeps the set of touching collider pairs and turns its changes into Enter/Exit notices.
// After each step the set is rebuilt from the world's touching contacts plus the kinematic
// trigger overlaps Box2D never makes contacts for (it only pairs bodies when one is dynamic):
// every kinematic body's shapes are tested against static and kinematic shapes near them when
// either side is a trigger. Notices are buffered and delivered after the step, so handlers may
// create, move, disable and destroy freely; buffers are reused from step to step.
class ContactTracker {
public:
    ContactTracker();

    // Records the relative velocity of a contact that began during the step.
    void OnBeginContact(b2Contact* contact);
    void Update(b2World& world, const std::vector<Rigidbody*>& bodies);
    void Deliver();
    // A collider leaves the world: Exit for what it touched (at once), pending notices dropped.
    void Remove(Collider* c);
    void Clear();

    size_t TouchingCount() const { return touching_.size(); }
    bool IsTouching(const Collider* a, const Collider* b) const;

private:
    struct Pair {
        uint64_t key0 = 0, key1 = 0;
        Collider* a = nullptr;  // the collider with key0
        Collider* b = nullptr;
        b2Contact* contact = nullptr;  // only while building; null for kinematic overlaps
        bool trigger = false;
        bool operator<(const Pair& o) const { return key0 != o.key0 ? key0 < o.key0 : key1 < o.key1; }
        bool SameAs(const Pair& o) const { return key0 == o.key0 && key1 == o.key1; }
    };
    enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Notice {
        Kind kind;
        bool cancelled = false;
        Ref<Collider> a, b;
        Vec2 relativeVelocity;  // of b relative to a
        int count = 0;
        ContactPoint points[Collision::MAX_CONTACTS];  // normals from a towards b
    };
    struct Begin {
        const b2Fixture* fa;
        const b2Fixture* fb;
        Vec2 relativeVelocity;  // of fb's body relative to fa's
    };

    static Pair MakePair(Collider* x, Collider* y, bool trigger);
    void AddKinematicOverlaps(b2World& world, Rigidbody* rb);
    void QueueEnter(const Pair& p);
    void QueueExit(const Pair& p);
    void DeliverSide(const Notice& n, bool sideA, size_t index);
    void Send(GameObject* go, const Notice& n, Collider* self, Collider* other, const Collision* col, size_t index);

    std::vector<Pair> touching_;
    std::vector<Pair> building_;
    std::vector<Notice> notices_;
    std::vector<Begin> begins_;
    size_t delivering_ = SIZE_MAX;  // index of the notice being delivered
};

}  // namespace engine
