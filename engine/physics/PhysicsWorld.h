#pragma once
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
class b2Shape;

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;

// The Box2D world as a frame-loop system. Each fixed step: poses that game code wrote to
// transforms go into the bodies, the world steps, dynamic and kinematic poses go back to the
// transforms (x, y and roll; z, pitch and yaw stay), then contact and trigger notices go out.
// Transforms hold step poses only; the pose between steps is for drawing, asked of the pose
// provider (Rigidbody::InterpolatedPosition), and never written back.
class PhysicsWorld : public RuntimeSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    b2World& world() { return *world_; }
    b2Body* groundBody() const { return ground_; }
    size_t BodyCount() const { return rigidbodies_.size() - removedBodies_; }
    size_t ColliderCount() const { return colliders_.size(); }
    const ContactTracker& contacts() const { return contacts_; }

    // Registration, from the components' OnEnable/OnDisable.
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void RebuildCollider(Collider* c);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void ApplyMass(Rigidbody* rb);
    void RefilterAll();
    // Takes in what game code wrote to transforms since the last step.
    void SyncPoses();

    // Query back-ends for Physics. Results live in buffers reused by the next query.
    const std::vector<RaycastHit>& CastRay(Vec2 origin, Vec2 direction, float distance, int mask,
                                           bool triggers, bool all);
    int OverlapShape(const b2Shape& shape, Collider** out, int capacity, int mask, bool triggers);
    bool BoxCast(Vec2 centre, Vec2 halfExtents, float angle, Vec2 direction, float distance, int mask,
                 bool triggers, RaycastHit& hit);

    static uint32_t ChainVersion(const Transform* t, const Transform* stopAt = nullptr);
    static float RollOf(const Transform* t);  // radians
    // The layer collision matrix, from the colliders' current layers.
    static bool LayersCollide(const b2Fixture* a, const b2Fixture* b);
    // The nearest Rigidbody up from the collider that has a body.
    static Rigidbody* FindBody(const Collider* c);

  private:
    // Puts a step pose into the body's transform.
    static void WritePose(Rigidbody* rb, Vec2 p, float angle);
    void SyncFromTransforms(float dt);
    void SyncToTransforms();
    void SortBodies();
    static void ForgetJoint(b2Joint* j);
    void AttachCollider(Collider* c);
    void DetachCollider(Collider* c);
    void BuildFixtures(Collider* c);
    void DestroyFixtures(Collider* c);
    void EnsureJoints();
    bool Accepts(const Collider* c, int mask, bool triggers) const;
    bool IsRegistered(const Collider* c) const;

    class Listener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    // Parents before children after each sync. A removed body leaves a null until the next sort
    // closes the gaps, so removing many (a room torn down) costs one pass, not one per body.
    std::vector<Rigidbody*> rigidbodies_;
    size_t removedBodies_ = 0;
    std::vector<Rigidbody*> scratchBodies_;
    // Colliders, and beside them what the per-step scan reads, packed so that scan does not chase
    // pointers from one object to the next.
    struct Watch {
        GameObject* go;
        Transform* t;
        uint32_t synced;  // own static body: whole chain; compound: up to the body
        int layer;
    };
    std::vector<Collider*> colliders_;
    std::vector<Watch> watch_;
    uint32_t cleanGlobal_ = 0;  // transform count when only physics had written since the last sync
    std::vector<Joint*> joints_;
    std::vector<Collider*> scratchColliders_;
    std::vector<RaycastHit> scratchHits_;
    ContactTracker contacts_;
    size_t nextOrder_ = 0;
    bool orderDirty_ = false;
    bool stepping_ = false;
};

}  // namespace engine
