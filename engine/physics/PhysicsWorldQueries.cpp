// The query half of PhysicsWorld: ray casts, overlaps and box casts over the Box2D world.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float RAY_CAP = 1.0e5f;  // Box2D needs a finite segment

// AddCollider's owner pointer travels in the fixture's user data. GetUserData is not a const
// member, hence the const_cast; nothing is changed through it.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace

// The one filter for ray, overlap and box queries, so all three agree on what counts. A null
// collider or one without fixtures is refused first. Masking the layer with 31 keeps the shift in
// range, and the unsigned cast keeps bit 31 from smearing as a sign. With mask 5, layer 2 gives 5
// >> 2 = 1 and passes; layer 1 gives 2, whose low bit is 0, and fails.
bool PhysicsWorld::Accepts(const Collider* c, int mask, bool triggers) const {
    if (!c || c->fixtures_.empty()) return false;
    if (c->isTrigger_ && !triggers) return false;
    return (static_cast<uint32_t>(mask) >> (c->gameObject()->layer & 31)) & 1u;
}

// Collects raw hits in two passes, the ray itself and then the shapes around its start, and
// afterwards sorts them and keeps one per collider. It reads body poses as they stand and does not
// call SyncPoses. The returned reference is to scratchHits_, so the next cast overwrites it.
const std::vector<RaycastHit>& PhysicsWorld::CastRay(Vec2 origin, Vec2 direction, float distance, int mask,
                                                     bool triggers, bool all) {
    scratchHits_.clear();
    const float len = direction.Magnitude();
    // Written as negated comparisons so that NaN is refused too. A distance of zero passes and can
    // still find shapes around the start.
    if (!(len > 1e-6f) || !(distance >= 0)) return scratchHits_;
    const Vec2 d = direction / len;
    const float maxDist = std::min(distance, RAY_CAP);
    const bool startIn = Physics::queriesStartInColliders;
    const b2Vec2 p1(origin.x, origin.y);

    // Box2D asserts on a ray of zero length, so that case goes to the point test below alone.
    if (maxDist > 0) {
        struct Cb : b2RayCastCallback {
            PhysicsWorld* w;
            std::vector<RaycastHit>* hits;
            Vec2 origin;
            float maxDist;
            int mask;
            bool triggers, all, startIn;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider* c = ColliderOf(f);
                // Returning -1 makes Box2D ignore this fixture and carry on with the ray
                // unshortened.
                if (!w->Accepts(c, mask, triggers)) return -1.0f;
                // A shape of several parts must not report its own inside walls.
                if (!startIn && c->fixtures_.size() > 1 && c->OverlapPoint(origin)) return -1.0f;
                RaycastHit h;
                h.point = {point.x, point.y};
                h.normal = {normal.x, normal.y};
                h.fraction = fraction;
                // The fraction is of the capped segment: 0.25 on a 40 unit ray is a distance of
                // 10.
                h.distance = fraction * maxDist;
                h.collider = c;
                hits->push_back(h);
                // Returning the fraction clips the ray, so fixtures farther away drop out early; 1
                // keeps the full length. Fixtures do not arrive nearest first, so even a
                // single-hit cast may push several entries before the sort.
                return all ? 1.0f : fraction;
            }
        } cb;
        cb.w = this;
        cb.hits = &scratchHits_;
        cb.origin = origin;
        cb.maxDist = maxDist;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.all = all;
        cb.startIn = startIn;
        world_->RayCast(&cb, p1, b2Vec2(origin.x + d.x * maxDist, origin.y + d.y * maxDist));
    }
    if (startIn) {
        // Box2D does not report shapes that contain the ray's start.
        struct Qb : b2QueryCallback {
            PhysicsWorld* w;
            std::vector<RaycastHit>* hits;
            b2Vec2 p;
            Vec2 d;
            int mask;
            bool triggers;
            bool ReportFixture(b2Fixture* f) override {
                Collider* c = ColliderOf(f);
                // QueryAABB only compares bounding boxes, which may be larger than the shape;
                // TestPoint gives the exact answer.
                if (!w->Accepts(c, mask, triggers) || !f->TestPoint(p)) return true;
                RaycastHit h;
                h.point = {p.x, p.y};
                // There is no surface crossing at the start, so the normal points back along the
                // ray.
                h.normal = -d;
                h.collider = c;
                hits->push_back(h);
                return true;
            }
        } qb;
        qb.w = this;
        qb.hits = &scratchHits_;
        qb.p = p1;
        qb.d = d;
        qb.mask = mask;
        qb.triggers = triggers;
        b2AABB box;
        box.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
        world_->QueryAABB(&qb, box);
    }
    // Equal distances fall back to order_, so the result does not hang on the order in which
    // Box2D's tree visits colliders.
    std::sort(scratchHits_.begin(), scratchHits_.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->order_ < b.collider->order_;
    });
    // One hit per collider (the nearest), even when it is made of several shapes.
    size_t n = 0;
    // Compacts in place: n never passes i, so no unread hit is overwritten. Since the list is
    // sorted, the first entry for a collider is its nearest. Hits A at 2, B at 3, A at 5 become A,
    // B.
    for (size_t i = 0; i < scratchHits_.size(); ++i) {
        bool seen = false;
        for (size_t k = 0; k < n && !seen; ++k) seen = scratchHits_[k].collider == scratchHits_[i].collider;
        if (!seen) scratchHits_[n++] = scratchHits_[i];
        if (!all && n == 1) break;
    }
    scratchHits_.resize(n);
    return scratchHits_;
}

// The shape must already be in world coordinates, since it is tested with an identity transform.
// Only its child 0 is used. The result is the number of entries written to out.
int PhysicsWorld::OverlapShape(const b2Shape& shape, Collider** out, int capacity, int mask, bool triggers) {
    scratchColliders_.clear();
    b2Transform id;
    id.SetIdentity();
    b2AABB aabb;
    shape.ComputeAABB(&aabb, id, 0);
    struct Qb : b2QueryCallback {
        PhysicsWorld* w;
        const b2Shape* shape;
        b2Transform id;
        int mask;
        bool triggers;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!w->Accepts(c, mask, triggers)) return true;
            auto& list = w->scratchColliders_;
            // A collider of several fixtures is listed once; checking first also saves the overlap
            // test for its other parts.
            if (std::find(list.begin(), list.end(), c) != list.end()) return true;
            if (b2TestOverlap(shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
                list.push_back(c);
            return true;
        }
    } qb;
    qb.w = this;
    qb.shape = &shape;
    qb.id = id;
    qb.mask = mask;
    qb.triggers = triggers;
    world_->QueryAABB(&qb, aabb);
    std::sort(scratchColliders_.begin(), scratchColliders_.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    // Sorting comes before the cut, so a small buffer gets the lowest order_ values. Five overlaps
    // with capacity 2 write two and drop three without notice.
    const int n = std::min(capacity, static_cast<int>(scratchColliders_.size()));
    for (int i = 0; i < n; ++i) out[i] = scratchColliders_[static_cast<size_t>(i)];
    return n;
}

bool PhysicsWorld::BoxCast(Vec2 centre, Vec2 halfExtents, float angle, Vec2 direction, float distance,
                           int mask, bool triggers, RaycastHit& hit) {
    // Cleared before the early return, so a failed cast leaves no old hit behind.
    hit = {};
    const float len = direction.Magnitude();
    if (!(len > 1e-6f) || !(distance >= 0)) return false;
    const Vec2 d = direction / len;
    const float maxDist = std::min(distance, RAY_CAP);
    b2PolygonShape box;
    // The angle, in degrees, is baked into the box's corners, which is why xfB has no rotation.
    // Negative extents are made positive and flat ones get a little thickness: (-0.5, 0) becomes
    // 0.5 by 0.001.
    box.SetAsBox(std::max(std::fabs(halfExtents.x), 1e-3f), std::max(std::fabs(halfExtents.y), 1e-3f),
                 b2Vec2(0, 0), angle * Mathf::Deg2Rad);
    b2Transform xfB(b2Vec2(centre.x, centre.y), b2Rot(0));
    const b2Vec2 translation(d.x * maxDist, d.y * maxDist);
    b2AABB a0, a1;
    box.ComputeAABB(&a0, xfB, 0);
    a1.lowerBound = a0.lowerBound + translation;
    a1.upperBound = a0.upperBound + translation;
    b2AABB sweep;
    // Covers the box at both ends and so everything between. A box of half width 1 cast 5 to the
    // right from x = 0 spans about -1 to 6.
    sweep.Combine(a0, a1);

    struct Qb : b2QueryCallback {
        PhysicsWorld* w;
        const b2PolygonShape* box;
        b2Transform xfB;
        b2Vec2 translation;
        Vec2 centre, d;
        float maxDist;
        int mask;
        bool triggers, startIn;
        RaycastHit best;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!w->Accepts(c, mask, triggers)) return true;
            const b2Transform& xfA = f->GetBody()->GetTransform();
            RaycastHit h;
            h.collider = c;
            // A touch at the start is settled before the sweep: skipped, or reported at the box's
            // centre with the normal facing back.
            if (b2TestOverlap(box, 0, f->GetShape(), 0, xfB, xfA)) {
                if (!startIn) return true;
                h.point = centre;
                h.normal = -d;
            } else {
                b2ShapeCastInput in;
                in.proxyA.Set(f->GetShape(), 0);
                in.proxyB.Set(box, 0);
                in.transformA = xfA;
                in.transformB = xfB;
                // Only the box moves; the fixture stays put, so lambda is the fraction of this
                // translation.
                in.translationB = translation;
                b2ShapeCastOutput o;
                if (!b2ShapeCast(&o, &in)) return true;
                Vec2 n{o.normal.x, o.normal.y};
                // Makes the normal face against the motion: for a cast along (1, 0), a normal of
                // (1, 0) becomes (-1, 0).
                if (Vec2::Dot(n, d) > 0) n = -n;
                h.point = {o.point.x, o.point.y};
                h.normal = n;
                h.fraction = o.lambda;
                h.distance = o.lambda * maxDist;
            }
            // Candidates come in no useful order, so each is compared with the best so far, with
            // order_ breaking ties. Keeping one winner also makes removal of duplicates needless.
            if (!best.collider || h.distance < best.distance ||
                (h.distance == best.distance && c->order_ < best.collider->order_))
                best = h;
            return true;
        }
    } qb;
    qb.w = this;
    qb.box = &box;
    qb.xfB = xfB;
    qb.translation = translation;
    qb.centre = centre;
    qb.d = d;
    qb.maxDist = maxDist;
    qb.mask = mask;
    qb.triggers = triggers;
    qb.startIn = Physics::queriesStartInColliders;
    world_->QueryAABB(&qb, sweep);
    hit = qb.best;
    return hit.collider != nullptr;
}

}  // namespace engine
