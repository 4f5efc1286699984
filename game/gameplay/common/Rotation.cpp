/*
 * Turns the object each frame by its rate times the frame's duration.
 */
#include "game/gameplay/common/Rotation.h"

#include "engine/core/Time.h"

namespace game {

void Rotation::Update() {
    transform()->Rotate(eulers * engine::Time::deltaTime());
}

}  // namespace game
