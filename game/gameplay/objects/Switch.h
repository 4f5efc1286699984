#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace game {

// A lever the hero flips by shooting a line at it; doors follow its on and off notices.
class Switch : public engine::Component {
  public:
    engine::UiEvent<> OnSwitchOn, OnSwitchOff;
    float rotationSpeed = 1;
    engine::Vec3 angleOn{-90, -90, 0}, angleOff{-90, -90, 0};
    engine::Ref<engine::GameObject> toggle;

    bool IsOn() const { return isOn_; }
    void Toggle();
    void TurnOn();
    void TurnOff();

  private:
    engine::Routine TurnLever(engine::Vec3 to);
    bool isOn_ = false;
};

}  // namespace game
