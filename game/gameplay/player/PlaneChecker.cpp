/*
 * Asks physics for an unrotated box around the transform, leaving out the layers set in
 * layerNotCheck; boxSize is halved into half extents.
 */
#include "game/gameplay/player/PlaneChecker.h"

#include "engine/physics/Physics.h"

namespace game {

engine::Collider* PlaneChecker::GetData() {
    const engine::Vec3 c = transform()->position() + boxOffset;
    const engine::Vec2 half{boxSize.x * 0.5f, boxSize.y * 0.5f};
    const int n = engine::Physics::OverlapBoxNonAlloc(c.XY(), half, 0, buffer_, 1, ~layerNotCheck);
    return n > 0 ? buffer_[0] : nullptr;
}

}  // namespace game
