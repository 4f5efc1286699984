#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class b2World;
class b2Contact;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Keeps the set of touching collider pairs and turns its changes into Enter/Exit notices.
// Pairs Box2D makes contacts for (one side dynamic) follow its begin/end events, counted per
// pair so a collider of several shapes, or one whose shapes are rebuilt between steps, enters and
// leaves once. Box2D never pairs a kinematic body with a static or kinematic one, so after each
// step every kinematic body's shapes are tested against the static and kinematic shapes near it
// when either side is a trigger. Notices are buffered and delivered after the step, so handlers
// may create, move, disable and destroy freely; the buffers are reused from step to step.
class ContactTracker {
  public:
    ContactTracker();

    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact, bool duringStep);
    // After the step: kinematic overlaps, and pairs whose shapes went away between steps.
    void Update(b2World& world, const std::vector<Rigidbody*>& bodies);
    void Deliver();
    // A collider leaves the world: Exit for what it touched (at once), pending notices dropped.
    void Remove(Collider* c);

    size_t TouchingCount() const { return touching_.size(); }
    bool IsTouching(const Collider* a, const Collider* b) const;

  private:
    struct Pair {
        uint64_t key0 = 0, key1 = 0;
        Collider* a = nullptr;  // the collider with key0
        Collider* b = nullptr;
        bool trigger = false;
        int contacts = 0;        // Box2D contacts touching
        bool kinematic = false;  // found by the kinematic overlap test
        bool seen = false;       // by this step's kinematic test
        bool ended = false;      // its last contact ended outside a step
        bool dead = false;
        bool operator<(const Pair& o) const {
            if (key0 != o.key0) return key0 < o.key0;
            if (key1 != o.key1) return key1 < o.key1;
            return trigger < o.trigger;
        }
        bool SameAs(const Pair& o) const { return key0 == o.key0 && key1 == o.key1 && trigger == o.trigger; }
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

    static Pair MakePair(Collider* x, Collider* y, bool trigger);
    Pair* Find(const Pair& key);
    Pair& Insert(const Pair& p);
    void AddKinematicOverlaps(b2World& world, Rigidbody* rb);
    void QueueEnter(const Pair& p, b2Contact* contact);
    void QueueExit(const Pair& p, bool early = false);
    void DeliverSide(const Notice& n, bool sideA, size_t index);
    void Send(GameObject* go, const Notice& n, Collider* self, Collider* other, const Collision* col,
              size_t index);

    std::vector<Pair> touching_;  // sorted
    std::vector<Pair> found_;     // this step's kinematic overlaps
    std::vector<Pair> leaving_;
    std::vector<Pair> removing_;  // Remove's Exit list, a stack: its handlers may remove more
    std::vector<Notice> notices_;
    size_t delivering_ = SIZE_MAX;  // index of the notice being delivered
    size_t early_ = 0;              // Exit notices queued ahead of the step's own
    int kinematicPairs_ = 0;
    int endedPairs_ = 0;
};

}  // namespace engine
