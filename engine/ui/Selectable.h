#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of the widgets the pointer can operate. A widget reacts only while it is interactable and
// every canvas group above it allows interaction.
class Selectable : public Component {
  public:
    bool interactable = true;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }

  protected:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
