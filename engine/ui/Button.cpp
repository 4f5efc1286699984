/*
 * Turns pointer notices into button events, with pressed_ pairing each press with one release.
 * Presses, clicks and hover events need the button to be interactable, while a release depends on
 * pressed_ alone.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (pressHook) pressHook(*this, true);
    onPointerDown.Invoke(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
    // A press taken while interactable is always released, so the press effect never sticks.
    if (!pressed_) return;
    // Cleared before the callbacks run, so one that disables the button does not cause a second
    // release.
    pressed_ = false;
    if (pressHook) pressHook(*this, false);
    onPointerUp.Invoke(e);
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.cancelled) return;
    Click();
}

void Button::OnPointerEnter(const PointerEventData& e) {
    hovered_ = true;
    if (IsInteractable()) onPointerEnter.Invoke(e);
}

void Button::OnPointerExit(const PointerEventData& e) {
    hovered_ = false;
    if (IsInteractable()) onPointerExit.Invoke(e);
}

void Button::OnDisable() {
    // Undoes the press effect without raising onPointerUp.
    if (pressed_ && pressHook) pressHook(*this, false);
    pressed_ = hovered_ = false;
}

}  // namespace engine
