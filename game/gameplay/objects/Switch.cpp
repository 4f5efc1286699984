/*
 * Keeps an on/off state whose real changes raise an event first and then start a coroutine turning
 * the lever, so listeners do not wait for the animation.
 */
#include "game/gameplay/objects/Switch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void Switch::Toggle() {
    if (isOn_)
        TurnOff();
    else
        TurnOn();
}

void Switch::TurnOn() {
    if (isOn_) return;
    isOn_ = true;
    OnSwitchOn.Invoke();
    StartCoroutine(TurnLever(angleOn));
}

void Switch::TurnOff() {
    if (!isOn_) return;
    isOn_ = false;
    OnSwitchOff.Invoke();
    StartCoroutine(TurnLever(angleOff));
}

engine::Routine Switch::TurnLever(engine::Vec3 to) {
    engine::GameObject* lever = toggle.Get();
    if (!lever) co_return;
    engine::Ref<engine::GameObject> ref = lever;
    // Starts from the lever's present angle, so it does not jump.
    const engine::Vec3 from = lever->transform()->localEulerAngles();
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() * rotationSpeed;
        // Looked up every frame, as the lever may be destroyed during the turn.
        if (engine::GameObject* go = ref.Get())
            go->transform()->SetLocalEulerAngles(engine::Vec3::Lerp(from, to, t));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
