/*
 * Casts one physics ray from the start point toward the end point and hands out a single reused
 * record of what it hit.
 */
#include "game/gameplay/player/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Physics;

// The length is measured only on enable, so a probe whose points move apart later keeps its old
// reach but follows the new direction.
void Raycaster::OnEnable() {
    if (startPoint && endPoint)
        distance = (endPoint->position().XY() - startPoint->position().XY()).Magnitude();
}

FrontData* Raycaster::GetData() {
    if (!startPoint || !endPoint) return nullptr;
    const engine::Vec2 from = startPoint->position().XY();
    const engine::Vec2 dir = endPoint->position().XY() - from;
    // A probe that starts inside a collider must not report that collider.
    const bool saved = Physics::queriesStartInColliders;
    Physics::queriesStartInColliders = false;
    const int n = Physics::RaycastNonAlloc(from, dir, hits, 1, distance, ~layerNotCheck);
    Physics::queriesStartInColliders = saved;
    if (n <= 0) {
        name = "null";
        return nullptr;
    }
    // The next hit overwrites this same record, so a caller must copy what it wants to keep.
    frontData.hit = hits[0];
    engine::GameObject* go = hits[0].collider->gameObject();
    name = go->name + "-" + go->tag;
    return &frontData;
}

}  // namespace game
