/*
 * Owns the Box2D world and keeps it in step with the scene's transforms. Rigidbodies get a body
 * each; a collider puts its fixtures on the nearest live body at or above it, or on a static body
 * of its own. In a fixed step, transforms written by game code are taken in first, missing joints
 * are made, Box2D steps, and the new poses go back to the transforms before contacts are
 * delivered. Version hashes over the parent chain tell game writes from the world's own. Bodies
 * are kept sorted by depth, so parents come first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

b2BodyType ToB2(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// True when the rotation is about z alone; the roll can then be read and written directly, without
// going through Euler angles.
bool PureRoll(const Quat& q) {
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f;
}

// `q` with its roll replaced by `angle` (radians); pitch and yaw stay.
Quat WithRoll(const Quat& q, float angle) {
    if (PureRoll(q)) return Quat(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    const Vec3 e = q.EulerAngles();
    return Quat::Euler(e.x, e.y, angle * Mathf::Rad2Deg);
}

}  // namespace

// Box2D's filter has 16 category bits; the 32-layer matrix is applied here, from the objects'
// current layers, and a layer change refilters the collider's fixtures.
class PhysicsWorld::Listener : public b2ContactListener,
                               public b2DestructionListener,
                               public b2ContactFilter {
  public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Box2D's own category, mask and group test comes first; the layer matrix can only refuse
        // more pairs.
        return b2ContactFilter::ShouldCollide(a, b) && PhysicsWorld::LayersCollide(a, b);
    }
    void BeginContact(b2Contact* c) override { w_.contacts_.OnBeginContact(c); }
    // stepping_ tells an end found by the step from one caused by destroying fixtures outside it.
    void EndContact(b2Contact* c) override { w_.contacts_.OnEndContact(c, w_.stepping_); }
    void SayGoodbye(b2Joint* j) override { PhysicsWorld::ForgetJoint(j); }
    // Nothing to do: RemoveRigidbody runs DestroyFixtures on the attached colliders before the
    // body goes, and that empties their lists.
    void SayGoodbye(b2Fixture*) override {}

  private:
    PhysicsWorld& w_;
};

// Box2D calls this for a joint that dies with one of its bodies. Clearing joint_ avoids a dangling
// pointer and lets EnsureJoints make the joint again.
void PhysicsWorld::ForgetJoint(b2Joint* j) {
    if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) joint->joint_ = nullptr;
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(Physics::gravity().x, Physics::gravity().y))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    // One behind on purpose, so the first SyncPoses sees a difference and checks the colliders.
    cleanGlobal_ = Transform::GlobalVersion() - 1;
    b2BodyDef def;
    // An empty static body at the origin; joints without a connected body attach to it.
    ground_ = world_->CreateBody(&def);
    rigidbodies_.reserve(256);
    colliders_.reserve(1024);
    watch_.reserve(1024);
    joints_.reserve(64);
    scratchColliders_.reserve(64);
    scratchHits_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    if (Physics::cached_ == this) Physics::cached_ = nullptr;
    // Normally every component has left by now; anything still here must not keep Box2D pointers.
    for (Rigidbody* rb : rigidbodies_) {
        // RemoveRigidbody leaves null slots until the next sort.
        if (!rb) continue;
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        c->fixtures_.clear();
        c->body_ = c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->world_ = nullptr;
    }
    for (Joint* j : joints_) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_->SetContactFilter(nullptr);
}

uint32_t PhysicsWorld::ChainVersion(const Transform* t, const Transform* stopAt) {
    // Without stopAt the whole chain up to the root counts. With it, only the links below stopAt
    // do, so moving a body does not make its child colliders look changed.
    if (!stopAt) return t ? t->ChainVersion() : 2166136261u;
    // A hash rather than a sum, so moving to a parent with a smaller count still shows.
    uint32_t v = 2166136261u;
    for (; t && t != stopAt; t = t->parent()) v = (v ^ (t->Version() + 1u)) * 16777619u;
    return v;
}

float PhysicsWorld::RollOf(const Transform* t) {
    Quat q = t->rotation();
    // For a turn of a about z, z is sin(a/2) and w is cos(a/2). At 90 degrees both are 0.707,
    // atan2 gives 45 and doubling gives 90.
    if (PureRoll(q)) return 2.0f * std::atan2(q.z, q.w);
    return q.EulerAngles().z * Mathf::Deg2Rad;
}

void PhysicsWorld::WritePose(Rigidbody* rb, Vec2 p, float angle) {
    Transform* t = rb->transform();
    // Physics knows nothing of z, so the object's own depth is carried over.
    const float z = t->position().z;
    t->SetPositionAndRotation({p.x, p.y, z}, WithRoll(t->rotation(), angle));
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    if (rb->body_) return;
    Transform* t = rb->transform();
    const Vec2 p = t->position().XY();
    const float angle = RollOf(t);
    b2BodyDef def;
    def.type = ToB2(rb->type_);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.fixedRotation = (rb->constraints_ & RigidbodyConstraints::FreezeRotation) != 0;
    def.bullet = rb->bullet_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    rb->world_ = this;
    // Previous and current pose start equal, so there is no motion to interpolate before the first
    // step.
    rb->prevPos_ = rb->currPos_ = rb->frozenPos_ = p;
    rb->prevAngle_ = rb->currAngle_ = angle;
    rb->syncedVersion_ = ChainVersion(t);
    rb->builtScale_ = t->lossyScale();
    rb->listIndex_ = rigidbodies_.size();
    rigidbodies_.push_back(rb);
    orderDirty_ = true;

    // Colliders below that now have this as their nearest body move onto it.
    scratchColliders_.clear();
    rb->gameObject()->GetComponentsInChildren<Collider>(scratchColliders_, true);
    for (Collider* c : scratchColliders_) {
        // Unregistered colliders have no slot in watch_, which AttachCollider writes to.
        if (!IsRegistered(c) || c->rigidbody_ == rb) continue;
        if (FindBody(c) != rb) continue;
        // Kept because DestroyFixtures clears the field, and the body that lost the shapes needs
        // its mass worked out again.
        Rigidbody* old = c->rigidbody_;
        DestroyFixtures(c);
        AttachCollider(c);
        if (old) ApplyMass(old);
    }
    ApplyMass(rb);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    if (!rb->body_) return;
    // Emptied rather than erased, so the listIndex_ of the other bodies stays right until
    // SortBodies closes the gap.
    rigidbodies_[rb->listIndex_] = nullptr;
    ++removedBodies_;
    orderDirty_ = true;
    // What hangs on it lies below it in the hierarchy, so only that part is searched. Bodies below
    // keep drawing until the next re-sort: they must not look at it again.
    scratchBodies_.clear();
    rb->gameObject()->GetComponentsInChildren<Rigidbody>(scratchBodies_, true);
    for (Rigidbody* other : scratchBodies_)
        if (other->parentBody_ == rb) other->parentBody_ = nullptr;
    scratchColliders_.clear();
    if (rb->attachedColliders_ > 0) {
        rb->gameObject()->GetComponentsInChildren<Collider>(scratchColliders_, true);
        std::erase_if(scratchColliders_,
                      [&](Collider* c) { return !IsRegistered(c) || c->rigidbody_ != rb; });
        // One moved out from under it since the last sync still points at it: look at them all.
        if (scratchColliders_.size() != static_cast<size_t>(rb->attachedColliders_)) {
            scratchColliders_.clear();
            for (Collider* c : colliders_)
                if (c->rigidbody_ == rb) scratchColliders_.push_back(c);
        }
        // Re-attached in the order of the collider list, as a scan of it would.
        std::sort(scratchColliders_.begin(), scratchColliders_.end(),
                  [](const Collider* a, const Collider* b) { return a->index_ < b->index_; });
        // Must come before DestroyBody, which frees the fixtures these colliders still point to.
        for (Collider* c : scratchColliders_) DestroyFixtures(c);
    }
    world_->DestroyBody(rb->body_);  // its joints go too (and are made again when possible)
    // Cleared before the colliders are attached again: FindBody skips a Rigidbody without a body,
    // so they go to the next one up or get a static body.
    rb->body_ = nullptr;
    for (Collider* c : scratchColliders_) {
        // A collider going away with its object is removed on its own OnDisable.
        if (c->gameObject()->IsDestroyPending() || !c->gameObject()->activeInHierarchy()) continue;
        AttachCollider(c);
        if (c->rigidbody_) ApplyMass(c->rigidbody_);
    }
}

bool PhysicsWorld::IsRegistered(const Collider* c) const {
    // Checking the slot as well as the range rejects an old index that now belongs to another
    // collider.
    return c->index_ < colliders_.size() && colliders_[c->index_] == c;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (IsRegistered(c)) return;
    c->world_ = this;
    // The creation number stays fixed while index_ changes as others are removed.
    c->order_ = nextOrder_++;
    c->index_ = colliders_.size();
    colliders_.push_back(c);
    // watch_ runs parallel to colliders_, and the entry must exist before AttachCollider fills in
    // its synced version.
    watch_.push_back({c->gameObject(), c->transform(), 0, c->gameObject()->layer});
    AttachCollider(c);
    if (c->rigidbody_) ApplyMass(c->rigidbody_);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!IsRegistered(c)) return;
    const size_t i = c->index_;
    // The last entry fills the gap in both lists, so removal is constant time but list order is
    // not kept. It also works when c is itself the last.
    colliders_[i] = colliders_.back();
    watch_[i] = watch_.back();
    colliders_[i]->index_ = i;
    colliders_.pop_back();
    watch_.pop_back();
    Rigidbody* rb = c->rigidbody_;
    DestroyFixtures(c);
    if (rb) ApplyMass(rb);
    // Comes last because destroying fixtures can still raise EndContact for this collider.
    contacts_.Remove(c);
}

void PhysicsWorld::RebuildCollider(Collider* c) {
    if (!IsRegistered(c)) return;
    Rigidbody* old = c->rigidbody_;
    DestroyFixtures(c);
    AttachCollider(c);
    // The collider may have changed bodies, in which case both need their mass set again.
    if (old && old != c->rigidbody_) ApplyMass(old);
    if (c->rigidbody_) {
        ApplyMass(c->rigidbody_);
        c->rigidbody_->body_->SetAwake(true);
    }
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    j->world_ = this;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    std::erase(joints_, j);
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
    // Starts at the collider's own object, so a Rigidbody there wins over one on a parent.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body_) return rb;
    return nullptr;
}

void PhysicsWorld::AttachCollider(Collider* c) {
    Transform* ct = c->transform();
    if (Rigidbody* rb = FindBody(c)) {
        c->rigidbody_ = rb;
        ++rb->attachedColliders_;
        c->body_ = rb->body_;
        // Relative to the body: only a change between collider and body calls for new fixtures.
        watch_[c->index_].synced = ChainVersion(ct, rb->transform());
    } else {
        // A default definition is static, which suits a collider that no Rigidbody moves.
        b2BodyDef def;
        const Vec2 p = ct->position().XY();
        def.position.Set(p.x, p.y);
        def.angle = RollOf(ct);
        c->ownBody_ = world_->CreateBody(&def);
        c->body_ = c->ownBody_;
        watch_[c->index_].synced = ChainVersion(ct);
    }
    BuildFixtures(c);
}

void PhysicsWorld::BuildFixtures(Collider* c) {
    // Turns each shape the collider emits into a fixture with the shared settings. CreateFixture
    // clones the shape, so the reference only has to last for the call.
    struct Sink : Collider::ShapeSink {
        b2FixtureDef def;
        Collider* c = nullptr;
        b2Body* body = nullptr;
        void Add(const b2Shape& s) override {
            def.shape = &s;
            c->fixtures_.push_back(body->CreateFixture(&def));
        }
    } sink;
    Transform* ct = c->transform();
    const Vec3 wp = ct->position();
    const float roll = RollOf(ct);
    const Vec3 ls = ct->lossyScale();
    const Vec2 scale{ls.x, ls.y};
    const float cr = std::cos(roll), sr = std::sin(roll);
    const Vec2 off{c->offset_.x * scale.x, c->offset_.y * scale.y};
    // The scaled offset is turned by the roll and added to the position. At (5, 5), with offset
    // (1, 0), scale 2 and a 90 degree roll, the origin is (5, 7).
    const b2Vec2 originW(wp.x + cr * off.x - sr * off.y, wp.y + sr * off.x + cr * off.y);
    b2Body* body = c->body_;
    const b2Vec2 origin = body->GetLocalPoint(originW);
    // Shapes are built in the body's frame, so only the turn relative to it remains; for a
    // collider's own static body that is 0.
    const float rel = roll - body->GetAngle();
    Collider::Frame frame;
    frame.origin = {origin.x, origin.y};
    frame.cos = std::cos(rel);
    frame.sin = std::sin(rel);
    frame.scale = scale;

    sink.def.friction = c->friction_;
    sink.def.restitution = c->bounciness_;
    sink.def.isSensor = c->isTrigger_;
    // With density 1 the shapes weigh their area, and ApplyMass then scales the total to the
    // wanted mass.
    sink.def.density = c->isTrigger_ ? 0.0f : 1.0f;  // triggers add no mass
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    sink.c = c;
    sink.body = body;
    watch_[c->index_].layer = c->gameObject()->layer;
    c->builtScale_ = scale;
    c->fixtures_.clear();
    c->BuildShapes(frame, sink);
}

void PhysicsWorld::DestroyFixtures(Collider* c) {
    // Destroying the collider's own body frees its fixtures too; on a shared body they are removed
    // one by one.
    if (c->ownBody_) {
        world_->DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    } else if (c->body_) {
        for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
    }
    c->fixtures_.clear();
    c->body_ = nullptr;
    // RemoveRigidbody compares this count with what it finds below the body, so each attach needs
    // its matching decrement.
    if (c->rigidbody_) --c->rigidbody_->attachedColliders_;
    c->rigidbody_ = nullptr;
}

// Box2D recomputes mass from density as solid fixtures come and go, so this has to follow such
// changes to bring back the mass set on the Rigidbody.
void PhysicsWorld::ApplyMass(Rigidbody* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Inertia scales with mass: shapes weighing 4 with inertia 6 and a wanted mass of 2 give k =
    // 0.5 and inertia 3. With no shape mass k stays 1, avoiding a division by zero.
    const float k = md.mass > 0 ? rb->mass_ / md.mass : 1.0f;
    md.mass = rb->mass_;
    md.I *= k;
    b->SetMassData(&md);
}

void PhysicsWorld::RefilterAll() {
    for (Collider* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsWorld::LayersCollide(const b2Fixture* a, const b2Fixture* b) {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    // Masked to 0-31 so that the shift below stays defined; a layer of 33 would count as 1.
    const int la = ca->gameObject()->layer & 31;
    const int lb = cb->gameObject()->layer & 31;
    // One row is enough because the matrix is kept symmetric.
    return (Physics::GetLayerCollisionMask(la) & (1u << lb)) != 0;
}

void PhysicsWorld::EnsureJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        // Covers joints whose bodies were not ready when enabled and those lost with a destroyed
        // body. A failed try costs little and is repeated next step.
        if (!j->joint_ && j->isActiveAndEnabled()) j->TryCreate();
    }
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float dt) {
    // Runs before EnsureJoints, because anchors are converted with the bodies' poses and those
    // must match the transforms by then.
    SyncFromTransforms(dt);
    EnsureJoints();
    stepping_ = true;
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    stepping_ = false;
    SyncToTransforms();
    // Waits until Step has returned and the transforms hold the new poses; Box2D locks its world
    // while stepping, and bodies cannot be created or destroyed then.
    contacts_.Update(*world_, rigidbodies_);
    contacts_.Deliver();
}

// Orders bodies by the number of transforms above them and finds the nearest body over each, so
// SyncToTransforms knows whether a parent was written before it reaches the child.
void PhysicsWorld::SortBodies() {
    if (removedBodies_) {
        std::erase(rigidbodies_, nullptr);
        removedBodies_ = 0;
    }
    for (Rigidbody* rb : rigidbodies_) {
        int d = 0;
        rb->parentBody_ = nullptr;
        for (const Transform* p = rb->transform()->parent(); p; p = p->parent()) {
            ++d;
            if (!rb->parentBody_)
                if (auto* up = p->gameObject()->GetComponent<Rigidbody>(); up && up->body_)
                    rb->parentBody_ = up;
        }
        rb->depth_ = d;
    }
    // Insertion sort: stable, no allocation, and the list is nearly sorted already.
    for (size_t i = 1; i < rigidbodies_.size(); ++i) {
        Rigidbody* x = rigidbodies_[i];
        size_t j = i;
        // Strictly greater, so bodies of equal depth keep their order.
        while (j > 0 && rigidbodies_[j - 1]->depth_ > x->depth_) {
            rigidbodies_[j] = rigidbodies_[j - 1];
            --j;
        }
        rigidbodies_[j] = x;
    }
    for (size_t i = 0; i < rigidbodies_.size(); ++i) rigidbodies_[i]->listIndex_ = i;
    orderDirty_ = false;
}

void PhysicsWorld::SyncFromTransforms(float dt) {
    SyncPoses();
    for (size_t i = 0; i < rigidbodies_.size(); ++i) {
        Rigidbody* rb = rigidbodies_[i];
        b2Body* b = rb->body_;
        if (rb->hasMove_ || rb->hasMoveRotation_) {
            const b2Vec2 pos = b->GetPosition();
            const b2Vec2 target = rb->hasMove_ ? b2Vec2(rb->movePos_.x, rb->movePos_.y) : pos;
            const float angle = rb->hasMoveRotation_ ? rb->moveAngle_ : b->GetAngle();
            if (b->GetType() == b2_kinematicBody) {
                // The velocity that would cover the gap in one step, so the body pushes what it
                // meets instead of jumping: from 2 to 3 with dt 0.02 it is 50.
                b->SetLinearVelocity((1.0f / dt) * (target - pos));
                b->SetAngularVelocity((angle - b->GetAngle()) / dt);
            } else {
                b->SetTransform(target, angle);
                b->SetAwake(true);
            }
            // An explicit move also shifts the point that frozen axes are held to.
            rb->frozenPos_ = {target.x, target.y};
        }
        // Stops motion along frozen axes before the step; SyncToTransforms takes out whatever
        // drift the solver still adds.
        if (rb->constraints_ & RigidbodyConstraints::FreezePosition) {
            b2Vec2 vel = b->GetLinearVelocity();
            if (rb->constraints_ & RigidbodyConstraints::FreezePositionX) vel.x = 0;
            if (rb->constraints_ & RigidbodyConstraints::FreezePositionY) vel.y = 0;
            b->SetLinearVelocity(vel);
        }
    }
}

void PhysicsWorld::SyncPoses() {
    if (orderDirty_) SortBodies();
    for (size_t i = 0; i < rigidbodies_.size(); ++i) {
        Rigidbody* rb = rigidbodies_[i];
        b2Body* b = rb->body_;
        Transform* t = rb->transform();
        const uint32_t v = ChainVersion(t);
        if (v != rb->syncedVersion_) {
            // The transform (or one above it) was written since the world last wrote it: game code
            // placed it, and the transform wins. Only what differs from the body is put in, so a
            // turn about y or a mirror leaves the body, its contacts and its sleep alone.
            int d = 0;
            for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
            // Only flagged here, because sorting now would reorder the list under this loop.
            if (d != rb->depth_) orderDirty_ = true;
            const Vec2 p = t->position().XY();
            const float angle = RollOf(t);
            const b2Vec2 bp = b->GetPosition();
            const bool newPos = p.x != bp.x || p.y != bp.y;
            const bool newAngle = angle != b->GetAngle();
            if (newPos || newAngle) {
                b->SetTransform(newPos ? b2Vec2(p.x, p.y) : bp, newAngle ? angle : b->GetAngle());
                // SetTransform alone does not wake a body, and a sleeping one would not react to
                // its new surroundings.
                if (b->GetType() != b2_staticBody) b->SetAwake(true);
                // Drawn from here on, not interpolated across the jump.
                if (newPos) rb->prevPos_ = rb->currPos_ = rb->frozenPos_ = p;
                if (newAngle) rb->prevAngle_ = rb->currAngle_ = angle;
            }
            rb->syncedVersion_ = v;
            const Vec3 s = t->lossyScale();
            // Scale is baked into the shapes, so a change means new fixtures.
            if (!(s == rb->builtScale_)) {
                rb->builtScale_ = s;
                for (Collider* c : colliders_)
                    if (c->rigidbody_ == rb) {
                        DestroyFixtures(c);
                        AttachCollider(c);
                    }
                // Once, after the last collider, as each new fixture upsets the mass again.
                ApplyMass(rb);
            }
        }
    }
    if (orderDirty_) SortBodies();

    // Positions are looked at only when something other than physics wrote a transform since.
    const bool moved = Transform::GlobalVersion() != cleanGlobal_;
    for (size_t i = 0; i < watch_.size(); ++i) {
        Watch& w = watch_[i];
        // Checked even when no transform was written, since a layer change does not show in the
        // transform versions.
        if (w.go->layer != w.layer) {
            w.layer = w.go->layer;
            for (b2Fixture* f : colliders_[i]->fixtures_) f->Refilter();
        }
        if (!moved) continue;
        Collider* c = colliders_[i];
        if (!c->body_) continue;
        if (c->ownBody_) {
            const uint32_t v = ChainVersion(w.t);
            if (v == w.synced) continue;
            const Vec3 s = w.t->lossyScale();
            // New fixtures are needed only for a new scale or when a Rigidbody has appeared above;
            // otherwise moving the static body is enough.
            if (!(Vec2{s.x, s.y} == c->builtScale_) || FindBody(c)) {
                RebuildCollider(c);
            } else {
                const Vec2 p = w.t->position().XY();
                c->ownBody_->SetTransform(b2Vec2(p.x, p.y), RollOf(w.t));
                w.synced = v;
            }
        } else if (c->rigidbody_ && w.go != c->rigidbody_->gameObject()) {
            if (ChainVersion(w.t, c->rigidbody_->transform()) != w.synced) RebuildCollider(c);
        }
    }
    cleanGlobal_ = Transform::GlobalVersion();
}

void PhysicsWorld::SyncToTransforms() {
    if (orderDirty_) SortBodies();  // a body left during the step: close the gap first
    // Remembered before this method writes transforms itself. If game code wrote some during the
    // step, cleanGlobal_ is left alone and the next SyncPoses looks at the colliders.
    const bool clean = Transform::GlobalVersion() == cleanGlobal_;
    for (size_t i = 0; i < rigidbodies_.size(); ++i) {
        Rigidbody* rb = rigidbodies_[i];
        b2Body* b = rb->body_;
        rb->written_ = false;
        const bool ownMove = rb->hasMove_ || rb->hasMoveRotation_;
        if (ownMove) {
            if (b->GetType() == b2_kinematicBody) {
                // The velocity was meant for one step only; left in place it would carry the body
                // past its target.
                b->SetLinearVelocity(b2Vec2(0, 0));
                b->SetAngularVelocity(0);
            }
            rb->hasMove_ = rb->hasMoveRotation_ = false;
        }
        b2Vec2 p = b->GetPosition();
        if (rb->constraints_ & RigidbodyConstraints::FreezePosition) {
            b2Vec2 fixed = p;
            // The frozen axis snaps back to the held value while the other keeps the solver's
            // result.
            if (rb->constraints_ & RigidbodyConstraints::FreezePositionX) fixed.x = rb->frozenPos_.x;
            if (rb->constraints_ & RigidbodyConstraints::FreezePositionY) fixed.y = rb->frozenPos_.y;
            if (fixed.x != p.x || fixed.y != p.y) {
                b->SetTransform(fixed, b->GetAngle());
                p = fixed;
            }
        }
        const float angle = b->GetAngle();
        // The last two step poses are kept so that drawing can interpolate between them.
        rb->prevPos_ = rb->currPos_;
        rb->prevAngle_ = rb->currAngle_;
        rb->currPos_ = {p.x, p.y};
        rb->currAngle_ = angle;
        // Static bodies are never written back; their transforms lead.
        if (b->GetType() == b2_staticBody) continue;
        const bool moved = !(rb->prevPos_ == rb->currPos_) || rb->prevAngle_ != rb->currAngle_;
        const bool parentWritten = rb->parentBody_ && rb->parentBody_->written_;
        if (parentWritten && !moved && !ownMove && b->GetType() == b2_kinematicBody) {
            // Nothing moves a kinematic body but its owner: one carried by a moving body (a shield,
            // a held weapon, a bone) goes where the hierarchy takes it, instead of being left behind.
            const Vec2 q = rb->transform()->position().XY();
            const float qa = RollOf(rb->transform());
            b->SetTransform(b2Vec2(q.x, q.y), qa);
            rb->currPos_ = q;
            rb->currAngle_ = qa;
            // Passes the mark on, so bodies further down know that they were carried too.
            rb->written_ = true;
            continue;
        }
        // A body below one just written was carried off its own pose by the hierarchy.
        if (moved || parentWritten) {
            // If a parent moved by 1 while this dynamic body rested, the hierarchy shifted its
            // transform by 1, and this puts it back on the body.
            WritePose(rb, {p.x, p.y}, angle);
            rb->written_ = true;
        }
    }
    // Taken in a second pass, once all poses are written, so the next SyncPoses does not mistake
    // these writes for game code's. Static bodies are left out and follow a moved parent there.
    for (Rigidbody* rb : rigidbodies_)
        if (rb->type_ != RigidbodyType::Static) rb->syncedVersion_ = ChainVersion(rb->transform());
    if (clean) cleanGlobal_ = Transform::GlobalVersion();
}

}  // namespace engine
