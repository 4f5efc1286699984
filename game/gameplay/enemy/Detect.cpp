/*
 * Tests each frame whether the hero is inside a cone and reports just the changes. Check tries two
 * points on the target through IsInside, and either one is enough; isTargetDetected remembers the
 * last answer, so enter and leave events alternate.
 */
#include "game/gameplay/enemy/Detect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/gameplay/player/PlayerController.h"

namespace game {

bool Detect::IsInside(engine::Vec2 origin, engine::Vec2 point, engine::Vec2 axis, float radius,
                      float fullAngle) {
    const engine::Vec2 v = point - origin;
    const float d = v.Magnitude();
    if (!(d < radius)) return false;
    const float lengths = d * axis.Magnitude();
    float angle = 0;
    // With the point on the origin or a zero axis no angle exists; it stays 0, which counts as
    // straight ahead.
    if (lengths >= 1e-15f) {
        // Rounding can push the ratio slightly past 1, where acos gives NaN.
        const float c = std::clamp(engine::Vec2::Dot(v, axis) / lengths, -1.0f, 1.0f);
        angle = std::acos(c) * 57.29578f;
    }
    // An opening of 45 allows under 22.5 degrees either side: (2, 0.5) along (1, 0) is about 14
    // and passes.
    return angle < fullAngle * 0.5f;
}

void Detect::Check() {
    engine::GameObject* t = target.Get();
    if (!t) {
        // Testing starts with the next call, once the target is set.
        if (PlayerController* hero = PlayerController::Instance()) target = hero->gameObject();
        return;
    }
    const engine::Vec3 p = transform()->position();
    const engine::Vec3 a = t->transform()->position();
    const engine::Vec2 origin{p.x, p.y};
    const engine::Vec2 axis{direction.x, direction.y};
    const bool inside = IsInside(origin, {a.x, a.y}, axis, visionRadius, visionAngle) ||
                        IsInside(origin, {a.x, a.y + heightTarget}, axis, visionRadius, visionAngle);
    if (inside && !isTargetDetected) {
        isTargetDetected = true;
        OnTargetDetected.Invoke();
    } else if (!inside && isTargetDetected) {
        isTargetDetected = false;
        OnTargetNotDetected.Invoke();
    }
}

void Detect::OnDisable() {
    // Whoever was told of a detection also hears it end when the cone is switched off.
    if (!isTargetDetected) return;
    isTargetDetected = false;
    OnTargetNotDetected.Invoke();
}

}  // namespace game
