/*
 * Holds an on/off state and shows it through the knob's picture and x position. A click flips the
 * state, starts the slide and then raises OnSwitch, so listeners already find the new isOn. SetUI
 * uses the same drawing path with a duration of 0.
 */
#include "game/ui/widgets/ToggleUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ToggleUI::Awake() {
    if (engine::Button* b = Button()) b->onClick.AddListener(this, [this] { OnClickSwitch(); });
}

engine::Button* ToggleUI::Button() const { return GetComponent<engine::Button>(); }

void ToggleUI::SetUI(bool on) {
    isOn = on;
    ShowState(on, 0);
}

void ToggleUI::OnClickSwitch() {
    isOn = !isOn;
    ShowState(isOn, SWITCH_DURATION);
    OnSwitch.Invoke(isOn);
}

void ToggleUI::ShowState(bool on, float duration) {
    engine::Image* knob = imageSwitch.Get();
    // Without a knob there is nothing to draw, yet a click still flips isOn and raises OnSwitch.
    if (!knob) return;
    knob->sprite = on ? spriteOn : spriteOff;
    auto* rt = knob->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const float x = on ? maxPositionXSwitch : minPositionXSwitch;
    engine::Button* button = Button();
    // A slide cut short never reaches its completion, which is what gives the button back.
    if (engine::Tweens::Kill(rt) > 0 && button) button->interactable = true;
    if (duration <= 0) {
        rt->anchoredPosition.x = x;
        return;
    }
    // The button takes no clicks while the knob slides; OnComplete gives it back.
    if (button) button->interactable = false;
    // The callback keeps a Ref and checks it at the end of the slide, since the button may be gone
    // by then.
    engine::Ref<engine::Button> ref = button;
    engine::Tweens::AnchorPosX(
        rt, [rt] { return rt->anchoredPosition; }, [rt](engine::Vec2 v) { rt->anchoredPosition = v; }, x, duration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([ref] {
            if (engine::Button* b = ref.Get()) b->interactable = true;
        });
}

}  // namespace game
