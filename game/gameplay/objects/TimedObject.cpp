/*
 * Starts a countdown on enable and stops it on disable, so each activation gets the full lifetime
 * again.
 */
#include "game/gameplay/objects/TimedObject.h"

#include "engine/core/GameObject.h"

namespace game {

void TimedObject::OnEnable() {
    timer_ = StartCoroutine(Expire());
}

void TimedObject::OnDisable() {
    if (timer_.Running()) StopCoroutine(timer_);
}

engine::Routine TimedObject::Expire() {
    co_await engine::WaitForSeconds(lifetime);
    gameObject()->SetActive(false);
}

}  // namespace game
