/*
 * Finds the hero and the point to aim at. Health and BodyCenter both go through Of, so they agree
 * on who the hero is and return null when there is none.
 */
#include "game/gameplay/enemy/normal/HeroTarget.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/player/PlayerController.h"

namespace game {

engine::GameObject* HeroTarget::Of(const Detect* area) {
    // What the area watches comes first; the global player is the fallback, also for a null area.
    if (area && area->target) return area->target.Get();
    if (PlayerController* hero = PlayerController::Instance()) return hero->gameObject();
    return nullptr;
}

HealthController* HeroTarget::Health(const Detect* area) {
    engine::GameObject* hero = Of(area);
    return hero ? hero->GetComponentInParent<HealthController>() : nullptr;
}

engine::Transform* HeroTarget::BodyCenter(const Detect* area) {
    engine::GameObject* hero = Of(area);
    if (!hero) return nullptr;
    if (const HeroState* state = hero->GetComponentInParent<HeroState>())
        if (engine::Transform* centre = state->BodyCenter()) return centre;
    return hero->transform();
}

engine::Vec3 HeroTarget::UnitTowards(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    const float len = d.Magnitude();
    // Avoids dividing by nearly zero. From (0, 0, 0) to (3, 4, 0) the length is 5 and the result
    // (0.6, 0.8, 0).
    return len > 0.00001f ? d / len : engine::Vec3{};
}

}  // namespace game
