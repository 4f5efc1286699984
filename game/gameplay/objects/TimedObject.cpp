#include "game/gameplay/objects/TimedObject.h"

#include "engine/core/GameObject.h"

namespace game {

void TimedObject::OnEnable() {
    _timer = StartCoroutine(Expire());
}

void TimedObject::OnDisable() {
    if (_timer.Running()) StopCoroutine(_timer);
}

engine::Routine TimedObject::Expire() {
    co_await engine::WaitForSeconds(lifetime);
    gameObject()->SetActive(false);
}

}  // namespace game
