/*
 * Moves an object round a loop of points at the fixed time step. Each FixedUpdate either steps
 * towards the current point or, once there, adds to the wait; when the wait exceeds that point's
 * delay, OnWaitStart selects the next. The two events carry the index of the point reached or
 * headed for.
 */
#include "game/gameplay/enemy/normal/MoveComponent.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace game {

engine::Transform* MoveComponent::Target() const {
    return target ? target->transform() : nullptr;
}

void MoveComponent::OnEnable() {
    countPointMove = static_cast<int>(listNodeData.size());
    if (countPointMove > 0) target = listNodeData[static_cast<size_t>(CurrentIndex())].point;
    isMoveToPointEnd = false;
}

void MoveComponent::FixedUpdate() {
    if (countPointMove <= 0) return;
    engine::Transform* t = Target();
    if (!t) return;
    const float dt = engine::Time::fixedDeltaTime;
    const engine::Vec3 p = transform()->position();
    const engine::Vec3 goalPos = t->position();
    const float dx = goalPos.x - p.x, dy = goalPos.y - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // With the default 0.5, a point 2 units away calls for maxSpeed and one 0.3 away for minSpeed.
    speedingUp = dist > distanceBeginsToDecelerate;

    if (std::fabs(p.x - goalPos.x) >= offset) {
        const float goal = speedingUp ? maxSpeed : minSpeed;
        const float maxDelta = acceleration * dt;
        if (speed < goal)
            speed = std::fmin(goal, speed + maxDelta);
        else
            speed = std::fmax(goal, speed - maxDelta);
        const float step = speed * dt;
        float nx = goalPos.x, ny = goalPos.y;
        // A step that would reach or pass the point lands exactly on it, which prevents overshoot
        // and a division by zero.
        if (dist > step && dist > 0) {
            nx = p.x + dx / dist * step;
            ny = p.y + dy / dist * step;
        }
        transform()->SetPosition({nx, ny, 0});
        return;
    }

    // This branch runs on each fixed step of the wait; the flag lets the arrival event fire once.
    if (!isMoveToPointEnd) {
        OnMoveToPointEnd.Invoke(CurrentIndex());
        isMoveToPointEnd = true;
    }
    timeFinishNode += dt;
    if (timeFinishNode > listNodeData[static_cast<size_t>(CurrentIndex())].delay) OnWaitStart();
}

void MoveComponent::OnWaitStart() {
    ++indexPoint;
    timeFinishNode = 0;
    // CurrentIndex wraps round: with three points, indexPoint 3 selects point 0 again.
    target = listNodeData[static_cast<size_t>(CurrentIndex())].point;
    isMoveToPointEnd = false;
    OnMoveToPointStart.Invoke(CurrentIndex());
}

}  // namespace game
