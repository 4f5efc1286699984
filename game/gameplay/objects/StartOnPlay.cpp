/*
 * Listens for PlayGame while enabled and then switches the referenced component on; a reference
 * that resolves to null is skipped.
 */
#include "game/gameplay/objects/StartOnPlay.h"

#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void StartOnPlay::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &StartOnPlay::OnPlayGame);
}


void StartOnPlay::OnPlayGame(const kit::EventParam&) {
    if (engine::Component* c = target.Get()) c->SetEnabled(true);
}

}  // namespace game
