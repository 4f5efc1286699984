#pragma once
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips it. The optional graphic (a check mark) is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override { UpdateGraphic(); }

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
