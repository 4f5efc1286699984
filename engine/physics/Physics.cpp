/*
 * Holds the project-wide gravity and layer matrix and forwards queries to the current runtime's
 * PhysicsWorld. World finds or creates that world and caches it; QueryWorld also takes in
 * transform changes when auto-sync is on. The query methods check their arguments, resolve the
 * trigger setting and copy the results to the caller. Changes to settings are pushed into the
 * cached world if there is one.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bit b of row a is set when layers a and b collide. It starts with all bits set, so all pairs
// collide until told otherwise.
std::array<uint32_t, 32>& Matrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> a;
        a.fill(~0u);
        return a;
    }();
    return m;
}

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

}  // namespace

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

PhysicsWorld* Physics::Install(Runtime& runtime) {
    // Looked up first, so installing twice on one runtime gives the same world back.
    auto* w = runtime.FindSystem<PhysicsWorld>();
    if (!w) w = static_cast<PhysicsWorld*>(runtime.AdoptSystem(std::make_unique<PhysicsWorld>()));
    // Only the current runtime's world is cached, so installing into another one does not redirect
    // queries.
    if (&runtime == Runtime::Get()) {
        cached_ = w;
        cachedRuntime_ = &runtime;
    }
    return w;
}

PhysicsWorld* Physics::QueryWorld() {
    PhysicsWorld* w = World();
    if (w && autoSyncTransforms) w->SyncPoses();
    return w;
}

PhysicsWorld* Physics::World() {
    Runtime* rt = Runtime::Get();
    // The runtime is compared as well, because the cached world belongs to one runtime and must
    // not answer for the next.
    if (cached_ && cachedRuntime_ == rt) return cached_;
    return rt ? Install(*rt) : nullptr;
}

void Physics::SetGravity(Vec2 g) {
    gravity_ = g;
    // Without a cached world the value just waits in gravity_, which the PhysicsWorld constructor
    // reads.
    if (cached_) {
        cached_->world().SetGravity(b2Vec2(g.x, g.y));
        // Box2D does not apply gravity to sleeping bodies, so a resting one would hang in place
        // under the new setting.
        for (b2Body* b = cached_->world().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    }
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncPoses();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics::IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    auto& m = Matrix();
    if (ignore) {
        // Both rows are written to keep the matrix symmetric, since LayersCollide reads only one
        // of them. Ignoring 3 and 8 clears bit 8 of row 3 and bit 3 of row 8.
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    if (cached_) cached_->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Matrix()[static_cast<size_t>(a)] & (1u << b)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Matrix()[static_cast<size_t>(layer)] : 0u;
}

void Physics::ResetLayerCollisions() {
    Matrix().fill(~0u);
    if (cached_) cached_->RefilterAll();
}

bool Physics::Raycast(Vec2 origin, Vec2 direction, RaycastHit& hit, float distance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before anything can fail, so a miss leaves no earlier hit in the caller's struct.
    hit = {};
    PhysicsWorld* w = QueryWorld();
    if (!w) return false;
    const auto& hits = w->CastRay(origin, direction, distance, layerMask, HitsTriggers(triggers), false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

int Physics::RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit* results, int capacity, float distance,
                             int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    if (!w || !results || capacity <= 0) return 0;
    const auto& hits = w->CastRay(origin, direction, distance, layerMask, HitsTriggers(triggers), true);
    // Hits beyond the capacity are dropped from the far end, as the list runs nearest first.
    const int n = std::min(capacity, static_cast<int>(hits.size()));
    for (int i = 0; i < n; ++i) results[i] = hits[static_cast<size_t>(i)];
    return n;
}

int Physics::RaycastAll(Vec2 origin, Vec2 direction, std::vector<RaycastHit>& results, float distance,
                        int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorld* w = QueryWorld();
    if (!w) return 0;
    const auto& hits = w->CastRay(origin, direction, distance, layerMask, HitsTriggers(triggers), true);
    results.assign(hits.begin(), hits.end());
    return static_cast<int>(results.size());
}

int Physics::OverlapCircleNonAlloc(Vec2 centre, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    // Written as a negated comparison so that a NaN radius is refused along with negative ones.
    if (!w || !results || capacity <= 0 || !(radius >= 0)) return 0;
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    // A zero radius works as a point test with a tiny circle.
    circle.m_radius = std::max(radius, 1e-4f);
    return w->OverlapShape(circle, results, capacity, layerMask, HitsTriggers(triggers));
}

Collider* Physics::OverlapCircle(Vec2 centre, float radius, int layerMask, QueryTriggerInteraction triggers) {
    Collider* one = nullptr;
    return OverlapCircleNonAlloc(centre, radius, &one, 1, layerMask, triggers) > 0 ? one : nullptr;
}

int Physics::OverlapBoxNonAlloc(Vec2 centre, Vec2 halfExtents, float angle, Collider** results, int capacity,
                                int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    if (!w || !results || capacity <= 0) return 0;
    b2PolygonShape box;
    // Negative extents count by size, and the lower bound keeps a flat box from becoming a
    // degenerate polygon: (2, 0) is tested as (2, 0.001).
    box.SetAsBox(std::max(std::fabs(halfExtents.x), 1e-3f), std::max(std::fabs(halfExtents.y), 1e-3f),
                 b2Vec2(centre.x, centre.y), angle * Mathf::Deg2Rad);
    return w->OverlapShape(box, results, capacity, layerMask, HitsTriggers(triggers));
}

bool Physics::BoxCast(Vec2 centre, Vec2 halfExtents, float angle, Vec2 direction, RaycastHit& hit,
                      float distance, int layerMask, QueryTriggerInteraction triggers) {
    hit = {};
    PhysicsWorld* w = QueryWorld();
    if (!w) return false;
    return w->BoxCast(centre, halfExtents, angle, direction, distance, layerMask, HitsTriggers(triggers),
                      hit);
}

}  // namespace engine
