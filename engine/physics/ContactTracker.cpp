/*
 * Turns contact events and overlap tests into queued notices, then hands them to the components on
 * both sides. The begin and end callbacks edit the pair list during a step, Update settles what
 * they left open, and Deliver empties the queue. The pair list must stay sorted, since lookup and
 * Update's merge depend on it. The counts of kinematic and ended pairs must match the flags in
 * that list, because Update uses them to decide whether it can return early. Remove bypasses the
 * queue and sends its Exits directly.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The fixture's user data holds the collider's address; a null result makes the contact callbacks
// and the overlap test skip the fixture.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

ContactTracker::ContactTracker() {
    touching_.reserve(256);
    found_.reserve(64);
    leaving_.reserve(16);
    removing_.reserve(16);
    notices_.reserve(128);
}

// Puts the lower instance ID first, so both argument orders give the same key. The trigger flag is
// part of the key: two colliders can have a trigger pair and a collision pair at once.
ContactTracker::Pair ContactTracker::MakePair(Collider* x, Collider* y, bool trigger) {
    Pair p;
    if (x->GetInstanceID() > y->GetInstanceID()) std::swap(x, y);
    p.a = x;
    p.b = y;
    p.key0 = x->GetInstanceID();
    p.key1 = y->GetInstanceID();
    p.trigger = trigger;
    return p;
}

// The returned pointer goes into the vector and is good only until the next insert or erase.
ContactTracker::Pair* ContactTracker::Find(const Pair& key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key);
    return it != touching_.end() && it->SameAs(key) ? &*it : nullptr;
}

ContactTracker::Pair& ContactTracker::Insert(const Pair& p) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), p);
    return *touching_.insert(it, p);
}

void ContactTracker::OnBeginContact(b2Contact* c) {
    Collider* a = ColliderOf(c->GetFixtureA());
    Collider* b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) return;
    const Pair key = MakePair(a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor());
    Pair* p = Find(key);
    if (!p) p = &Insert(key);
    // Only the first contact of a pair is announced: a capsule landing with its rectangle and both
    // circles counts to 3 but enters once. A kinematic pair was already announced by the overlap
    // test.
    if (++p->contacts > 1 || p->kinematic) return;
    if (p->ended) {  // its shapes were rebuilt since the last step: still touching
        p->ended = false;
        --endedPairs_;
        return;
    }
    QueueEnter(*p, c);
}

void ContactTracker::OnEndContact(b2Contact* c, bool duringStep) {
    Collider* a = ColliderOf(c->GetFixtureA());
    Collider* b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) return;
    Pair* p = Find(MakePair(a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()));
    // The pair may be gone already, for instance dropped by Remove, so an end without a counted
    // contact is ignored.
    if (!p || p->contacts == 0) return;
    if (--p->contacts > 0 || p->kinematic) return;
    if (duringStep) {
        // Queued before the erase, which invalidates p.
        QueueExit(*p);
        touching_.erase(touching_.begin() + (p - touching_.data()));
    } else {
        // A shape was removed or rebuilt by game code; decided after the next step.
        p->ended = true;
        ++endedPairs_;
    }
}

// Collects into found_ what this body overlaps now. A pair can be added several times, through
// several fixtures or from both sides when both bodies are kinematic; Update removes the repeats.
void ContactTracker::AddKinematicOverlaps(b2World& world, Rigidbody* rb) {
    b2Body* body = rb->body();
    if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) return;
    struct Qb : b2QueryCallback {
        ContactTracker* self;
        b2Fixture* f;
        Collider* ca;
        bool ReportFixture(b2Fixture* g) override {
            b2Body* gb = g->GetBody();
            // Returning true continues the query, so every early return here means "skip this
            // fixture".
            if (gb == f->GetBody() || gb->GetType() == b2_dynamicBody) return true;  // Box2D has those
            if (!f->IsSensor() && !g->IsSensor()) return true;
            Collider* cb = ColliderOf(g);
            if (!cb || cb == ca || !PhysicsWorld::LayersCollide(f, g)) return true;
            // The query compares bounding boxes only, so the real shapes are tested here. Circles
            // and polygons have a single child, hence index 0.
            if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                               gb->GetTransform()))
                return true;
            self->found_.push_back(MakePair(ca, cb, true));
            return true;
        }
    } qb;
    qb.self = this;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        Collider* ca = ColliderOf(f);
        if (!ca) continue;
        b2AABB aabb;
        f->GetShape()->ComputeAABB(&aabb, body->GetTransform(), 0);
        qb.f = f;
        qb.ca = ca;
        world.QueryAABB(&qb, aabb);
    }
}

void ContactTracker::Update(b2World& world, const std::vector<Rigidbody*>& bodies) {
    found_.clear();
    for (Rigidbody* rb : bodies) AddKinematicOverlaps(world, rb);
    // Even with nothing found, earlier kinematic pairs may need an Exit and ended pairs a
    // decision.
    if (found_.empty() && kinematicPairs_ == 0 && endedPairs_ == 0) return;
    // Sorting brings duplicates together for unique and gives the order the walk below relies on.
    std::sort(found_.begin(), found_.end());
    found_.erase(
        std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
        found_.end());

    // Walk both sorted lists: mark what is still overlapping, note what is new.
    leaving_.clear();  // reused here for the new ones
    // The index only moves forward because both lists share one order, so the walk is linear in
    // their combined length.
    size_t i = 0;
    for (const Pair& f : found_) {
        while (i < touching_.size() && touching_[i] < f) ++i;
        if (i < touching_.size() && touching_[i].SameAs(f))
            touching_[i].seen = true;
        else
            leaving_.push_back(f);
    }
    bool anyDead = false;
    for (Pair& p : touching_) {
        // The pair is already in the list through Box2D contacts or a pending end, so the overlap
        // test takes it over without a second Enter.
        if (p.seen && !p.kinematic) {
            p.kinematic = true;
            ++kinematicPairs_;
        } else if (!p.seen && p.kinematic) {
            p.kinematic = false;
            --kinematicPairs_;
            // If Box2D contacts remain, as when a body turned dynamic, they carry the pair on and
            // no Exit is sent. A pair marked ended is left to the block below.
            if (p.contacts == 0 && !p.ended) {
                QueueExit(p);
                p.dead = anyDead = true;
            }
        }
        p.seen = false;
        // No contact came back during the step, so the pair has really ended unless the overlap
        // test still holds it.
        if (p.ended && p.contacts == 0 && !p.dead) {
            --endedPairs_;
            p.ended = false;
            if (!p.kinematic) {
                // It left before the step, so its Exit goes ahead of what the step began.
                QueueExit(p, true);
                p.dead = anyDead = true;
            }
        } else if (p.ended) {
            // Contacts have returned, so the pending end is simply cancelled.
            p.ended = false;
            --endedPairs_;
        }
    }
    // Dead pairs are erased after the loop, which could not go on over a changing vector. New
    // pairs are inserted later still, so the loop does not take them for unseen ones.
    if (anyDead) std::erase_if(touching_, [](const Pair& p) { return p.dead; });
    for (const Pair& f : leaving_) {
        Pair& p = Insert(f);
        p.kinematic = true;
        ++kinematicPairs_;
        // There is no Box2D contact behind an overlap, so the notice carries no contact points.
        QueueEnter(p, nullptr);
    }
    leaving_.clear();
}

void ContactTracker::QueueEnter(const Pair& p, b2Contact* contact) {
    Notice n;
    n.kind = p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    n.a = p.a;
    n.b = p.b;
    const b2Body* ba = p.a->fixtures_.empty() ? nullptr : p.a->fixtures_.front()->GetBody();
    const b2Body* bb = p.b->fixtures_.empty() ? nullptr : p.b->fixtures_.front()->GetBody();
    // Stored as b minus a: with a at rest and b moving at (0, -5) it is (0, -5), and DeliverSide
    // negates it for b. Without fixtures on both sides it stays zero.
    if (ba && bb) n.relativeVelocity = ToVec(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    if (contact && !p.trigger) {
        // Called as the contact begins, before the solver: the velocities are those of the impact.
        const bool flipped = ColliderOf(contact->GetFixtureA()) != p.a;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        n.count = std::min(contact->GetManifold()->pointCount, Collision::MAX_CONTACTS);
        const Vec2 normal = flipped ? -ToVec(wm.normal) : ToVec(wm.normal);
        for (int k = 0; k < n.count; ++k) {
            n.points[k].point = ToVec(wm.points[k]);
            n.points[k].normal = normal;
            n.points[k].separation = wm.separations[k];
        }
    }
    notices_.push_back(n);
}

// Early Exits fill the front of the queue in turn: the first goes to slot 0, the next to slot 1,
// and the step's own notices move back behind them.
void ContactTracker::QueueExit(const Pair& p, bool early) {
    Notice n;
    n.kind = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    n.a = p.a;
    n.b = p.b;
    if (early)
        notices_.insert(notices_.begin() + static_cast<std::ptrdiff_t>(early_++), n);
    else
        notices_.push_back(n);
}

void ContactTracker::Deliver() {
    for (size_t i = 0; i < notices_.size(); ++i) {
        if (notices_[i].cancelled) continue;
        // Tells Remove, when a handler calls it, which notices are still to come and which one is
        // half delivered.
        delivering_ = i;
        DeliverSide(notices_[i], true, i);
        // The first side's handlers may have removed one of the colliders, which cancels the
        // notice for the second side.
        if (!notices_[i].cancelled) DeliverSide(notices_[i], false, i);
    }
    notices_.clear();
    early_ = 0;
    delivering_ = SIZE_MAX;
}

void ContactTracker::DeliverSide(const Notice& n, bool sideA, size_t index) {
    Collider* self = (sideA ? n.a : n.b).Get();
    Collider* other = (sideA ? n.b : n.a).Get();
    // A collider destroyed since the notice was queued reads as null, and then neither side is
    // told.
    if (!self || !other) return;
    Collision col;
    const bool isCollision = n.kind == Kind::CollisionEnter || n.kind == Kind::CollisionExit;
    if (isCollision) {
        col.collider = other;
        col.gameObject = other->gameObject();
        col.rigidbody = other->attachedRigidbody();
        col.otherCollider = self;
        col.relativeVelocity = sideA ? n.relativeVelocity : -n.relativeVelocity;
        col.contactCount = n.count;
        for (int k = 0; k < n.count; ++k) {
            col.contacts[k] = n.points[k];
            // Stored from a towards b; the receiver gets it pointing at itself.
            if (sideA) col.contacts[k].normal = -n.points[k].normal;
        }
    }
    GameObject* own = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    // The body's object is told as well when the collider sits on another object; when they are
    // the same, this stays null so components hear of it once.
    GameObject* bodyObject = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    Ref<Collider> selfRef = self;
    Send(own, n, self, other, isCollision ? &col : nullptr, index);
    if (bodyObject && selfRef) Send(bodyObject, n, self, other, isCollision ? &col : nullptr, index);
}

// Calls the handlers of one object's components. Handlers may add components or destroy things, so
// the size and all the references are read again before each call. An index of SIZE_MAX marks a
// notice from Remove, which is not in the queue and cannot be cancelled there.
void ContactTracker::Send(GameObject* go, const Notice& n, Collider* self, Collider* other,
                          const Collision* col, size_t index) {
    Ref<GameObject> goRef = go;
    Ref<Collider> selfRef = self;
    Ref<Collider> otherRef = other;
    for (size_t k = 0; goRef && k < go->components().size(); ++k) {
        if (go->IsDestroyPending()) return;  // a destroyed object's notices are dropped
        if (index != SIZE_MAX && notices_[index].cancelled) return;
        if (!selfRef || !otherRef) return;
        Component* c = go->components()[k].get();
        if (!c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        switch (n.kind) {
            case Kind::CollisionEnter:
                c->OnCollisionEnter(*col);
                break;
            case Kind::CollisionExit:
                c->OnCollisionExit(*col);
                break;
            case Kind::TriggerEnter:
                c->OnTriggerEnter(other);
                break;
            case Kind::TriggerExit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

void ContactTracker::Remove(Collider* c) {
    // Enter notices not yet delivered are dropped along with their Exit; the one being delivered
    // stops where it is.
    const size_t from = delivering_ == SIZE_MAX ? notices_.size() : delivering_;
    // Collected first: handlers of the Exit notices may remove more colliders (their own entries go
    // above this call's and are gone again when they return).
    const size_t base = removing_.size();
    for (Pair& p : touching_) {
        if (p.a != c && p.b != c) continue;
        p.dead = true;
        if (p.kinematic) --kinematicPairs_;
        if (p.ended) --endedPairs_;
        bool unannounced = false;
        for (size_t k = from; k < notices_.size(); ++k) {
            Notice& n = notices_[k];
            if (n.cancelled || !(n.a == p.a && n.b == p.b)) continue;
            if (n.kind == Kind::CollisionEnter || n.kind == Kind::TriggerEnter) {
                // If Enter is still waiting, nobody has heard of the pair, so both Enter and Exit
                // are dropped. If it is the one being delivered, some handlers have seen it, so
                // the rest of it is cancelled and an Exit follows.
                unannounced = k != delivering_;
                n.cancelled = true;
            }
        }
        if (!unannounced) removing_.push_back(p);
    }
    // Erased before any Exit handler runs, so IsTouching and nested removals no longer see these
    // pairs.
    std::erase_if(touching_, [](const Pair& p) { return p.dead; });
    const size_t end = removing_.size();
    for (size_t i = base; i < end; ++i) {
        const Pair p = removing_[i];  // a copy: nested removals may grow the list
        Notice n;
        n.kind = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
        n.a = p.a;
        n.b = p.b;
        DeliverSide(n, true, SIZE_MAX);
        DeliverSide(n, false, SIZE_MAX);
    }
    removing_.resize(base);
}

bool ContactTracker::IsTouching(const Collider* a, const Collider* b) const {
    // Checks both orders and both pair kinds, so it scans instead of using the key. A pair whose
    // shapes went away between steps still counts as touching until Update decides.
    for (const Pair& p : touching_)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return true;
    return false;
}

}  // namespace engine
