#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Image;
class Button;
}  // namespace engine

namespace game {

// A two-state switch: a knob that slides between two x positions and changes picture. The object
// also carries the button whose click calls OnClickSwitch.
class ToggleUI : public engine::Component {
public:
    engine::Ref<engine::Image> imageSwitch;
    std::string spriteOn = "circle_knob_on";
    std::string spriteOff = "circle_knob_off";
    float minPositionXSwitch = -50;
    float maxPositionXSwitch = 50;
    engine::UiEvent<bool> OnSwitch;
    bool isOn = true;

    static constexpr float SWITCH_DURATION = 0.2f;

    // Sets the state at once, without raising OnSwitch.
    void SetUI(bool on);
    void OnClickSwitch();

    void Awake() override;

private:
    void ShowState(bool on, float duration);
    engine::Button* Button() const;
};

}  // namespace game
