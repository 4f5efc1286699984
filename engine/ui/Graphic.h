#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Something drawn on a canvas. A raycast target catches the pointer (and so blocks what is below),
// whatever its alpha.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
