#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Runtime;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Project-wide physics settings and queries. The world itself is a RuntimeSystem: `Install`
// creates it for a runtime (the runtime owns it and frees it after every object), and every
// query or body creates it on first use for the current runtime if nobody installed it.
// Angles are degrees, distances metres; physics lives in the x-y plane and ignores z.
class Physics {
  public:
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
    static constexpr int ALL_LAYERS = ~0;
    static constexpr float INFINITY_DISTANCE = std::numeric_limits<float>::infinity();

    static Vec2 gravity() { return gravity_; }
    static void SetGravity(Vec2 g);
    static inline bool queriesHitTriggers = true;
    static inline bool queriesStartInColliders = true;
    // Queries see bodies as of the last step; with this on, each query first takes in what game
    // code wrote to transforms since (as SyncTransforms does).
    static inline bool autoSyncTransforms = false;

    static PhysicsWorld* Install(Runtime& runtime);
    // The current runtime's world, created on first use; null when there is no runtime.
    static PhysicsWorld* World();

    // Moves bodies and colliders to where game code put their transforms, without stepping.
    static void SyncTransforms();

    // Layer collision matrix (symmetric). Existing contacts are filtered again at once.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static uint32_t GetLayerCollisionMask(int layer);
    static void ResetLayerCollisions();  // everything collides with everything

    // First hit along the ray; false when nothing is hit.
    static bool Raycast(Vec2 origin, Vec2 direction, RaycastHit& hit, float distance = INFINITY_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first, into the caller's buffer; returns how many were written.
    static int RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit* results, int capacity,
                               float distance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first; `results` is cleared and refilled (its capacity is reused).
    static int RaycastAll(Vec2 origin, Vec2 direction, std::vector<RaycastHit>& results,
                          float distance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping a circle / a box turned by `angle` degrees, in a stable order
    // (creation order of the colliders). Returns how many were written.
    static int OverlapCircleNonAlloc(Vec2 centre, float radius, Collider** results, int capacity,
                                     int layerMask = DEFAULT_RAYCAST_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static Collider* OverlapCircle(Vec2 centre, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The sphere queries of 3D code: the sphere's footprint in the x-y plane.
    static int OverlapSphereNonAlloc(Vec3 centre, float radius, Collider** results, int capacity,
                                     int layerMask = DEFAULT_RAYCAST_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return OverlapCircleNonAlloc(centre.XY(), radius, results, capacity, layerMask, triggers);
    }
    static int OverlapBoxNonAlloc(Vec2 centre, Vec2 halfExtents, float angle, Collider** results,
                                  int capacity, int layerMask = DEFAULT_RAYCAST_LAYERS,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a box along `direction`; the first collider it would touch. A collider the box starts
    // in is reported at distance 0 only while `queriesStartInColliders` is on.
    static bool BoxCast(Vec2 centre, Vec2 halfExtents, float angle, Vec2 direction, RaycastHit& hit,
                        float distance = INFINITY_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static bool HitsTriggers(QueryTriggerInteraction q) {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                       : q == QueryTriggerInteraction::Collide;
    }

  private:
    friend class PhysicsWorld;
    static PhysicsWorld* QueryWorld();
    static inline PhysicsWorld* cached_ = nullptr;
    static inline Runtime* cachedRuntime_ = nullptr;
    static inline Vec2 gravity_{0.0f, -9.81f};
};

}  // namespace engine
