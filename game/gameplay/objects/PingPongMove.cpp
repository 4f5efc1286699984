/*
 * Steers an object from node to node in the physics step. OnEnable picks the current target;
 * FixedUpdate then either counts the wait at that node or moves one step closer, and after the
 * wait it advances the index, raises the event and turns the object. The index wraps, so after the
 * last node the object heads for the first again.
 */
#include "game/gameplay/objects/PingPongMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The index is kept across a disable, so a re-enabled object carries on to the node it was heading
// for.
void PingPongMove::OnEnable() {
    countPointMove = static_cast<int>(listNodeData.size());
    if (countPointMove > 0) target = listNodeData[static_cast<size_t>(NodeIndex())].point;
}

void PingPongMove::FixedUpdate() {
    if (countPointMove == 0) return;
    engine::GameObject* node = target.Get();
    if (!node) return;
    const float dt = engine::Time::fixedDeltaTime;
    const engine::Vec3 p = transform()->position();
    const engine::Vec3 n = node->transform()->position();
    const engine::Vec2 toNode{n.x - p.x, n.y - p.y};
    speedingUp = toNode.Magnitude() > distanceBeginsToDecelerate;

    if (std::fabs(toNode.x) < AT_NODE && std::fabs(toNode.y) < AT_NODE) {
        timeFinishNode += dt;
        // NodeIndex() takes the remainder, so with three nodes index 3 means node 0 again.
        if (timeFinishNode > listNodeData[static_cast<size_t>(NodeIndex())].delay) {
            ++indexPoint;
            timeFinishNode = 0;
            // Set before Turn(), which reads target to find the new heading.
            target = listNodeData[static_cast<size_t>(NodeIndex())].point;
            OnMoveToPointFinish.Invoke(NodeIndex());
            Turn();
        }
        return;
    }

    speed = engine::Mathf::MoveTowards(speed, speedingUp ? maxSpeed : minSpeed, acceleration * dt);
    const float step = speed * dt;
    const float dist = toNode.Magnitude();
    // A last step longer than the gap lands exactly on the node instead of passing it, and a zero
    // distance never reaches the division.
    const engine::Vec2 next =
        dist <= step ? engine::Vec2{n.x, n.y} : engine::Vec2{p.x, p.y} + toNode * (step / dist);
    if (auto* rb = GetComponent<engine::Rigidbody>(); rb && rb->isKinematic()) rb->MovePosition(next);
    transform()->SetPosition({next.x, next.y, 0});
}

void PingPongMove::Turn() {
    if (!controlDirection) return;
    if (mode == ModeDirection::Direction2D)
        UpdateDirection();
    else if (mode == ModeDirection::DirectionHorizontal)
        UpdateDirectionHorizontal();
}

void PingPongMove::UpdateDirection() {
    engine::GameObject* node = target.Get();
    if (!node) return;
    const engine::Vec3 p = transform()->position(), n = node->transform()->position();
    // With the offset of 90, a node straight above gives 90 - 90 = 0 degrees and one to the right
    // gives -90.
    const float angle =
        std::atan2(n.y - p.y, n.x - p.x) * engine::Mathf::Rad2Deg - static_cast<float>(offsetRotation);
    transform()->SetRotation(engine::Quat::Euler(0, 0, angle));
}

void PingPongMove::UpdateDirectionHorizontal() {
    engine::GameObject* node = target.Get();
    if (!node) return;
    const engine::Vec3 p = transform()->position(), n = node->transform()->position();
    const engine::Vec3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, n.x - p.x < 0 ? 0.0f : 180.0f, e.z});
}

}  // namespace game
