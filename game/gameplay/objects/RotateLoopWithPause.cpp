/*
 * Runs one endless coroutine, begun in Start, that swings the object to the end angle, rests,
 * swings back and rests again. Each swing advances a fraction by frame time and blends the two
 * orientations by it.
 */
#include "game/gameplay/objects/RotateLoopWithPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

namespace {
// Component-wise blend, renormalised, taking the short way round.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative avoids the long way round.
    if (engine::Quat::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    engine::Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                   a.w + (b.w - a.w) * t};
    const float len = std::sqrt(engine::Quat::Dot(q, q));
    return len > 0 ? engine::Quat{q.x / len, q.y / len, q.z / len, q.w / len} : a;
}
}  // namespace

void RotateLoopWithPause::Start() {
    fromRotation = engine::Quat::Euler(angleStart);
    toRotation = engine::Quat::Euler(angleEnd);
    StartCoroutine(Loop());
}

engine::Routine RotateLoopWithPause::Loop() {
    for (;;) {
        co_await Swing(fromRotation, toRotation);
        co_await engine::WaitForSeconds(pauseDuration);
        co_await Swing(toRotation, fromRotation);
        co_await engine::WaitForSeconds(pauseDuration);
    }
}

engine::Routine RotateLoopWithPause::Swing(engine::Quat from, engine::Quat to) {
    float t = 0;
    while (t < 1) {
        // Speed is swings per second: at 2 a swing lasts half a second. It must be positive, or t
        // never reaches 1.
        t += engine::Time::deltaTime() * rotationSpeed;
        transform()->SetRotation(Nlerp(from, to, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
