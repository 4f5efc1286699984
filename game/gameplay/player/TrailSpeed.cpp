/*
 * Switches the trail's emission on and off from the boolean carried by the speed booster event,
 * starting switched off.
 */
#include "game/gameplay/player/TrailSpeed.h"

#include <variant>

#include "engine/render/TrailRenderer.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void TrailSpeed::Awake() {
    trail = GetComponent<engine::TrailRenderer>();
    if (trail) {
        trail->emitting = false;
        trail->Clear();
    }
}

void TrailSpeed::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::UseBoosterSpeed,
                                               &TrailSpeed::OnUseBoosterSpeed);
}


void TrailSpeed::OnUseBoosterSpeed(const kit::EventParam& param) {
    if (!trail) return;
    const bool* on = std::get_if<bool>(&param);
    // A payload that is not a bool counts as off.
    trail->emitting = on && *on;
}

}  // namespace game
