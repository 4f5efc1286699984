/*
 * Flips an on/off value on a click, tells listeners only when SetIsOn really changes it, and makes
 * the graphic's enabled flag follow it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.cancelled || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
