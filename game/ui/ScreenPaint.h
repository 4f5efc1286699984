#pragma once
#include "engine/math/Color.h"

namespace engine {
class Image;
}

namespace game {

// Gives a screen image a colour that its fade keeps: the image's resting colour in the screen's
// UIAnimation becomes that colour too, so the next entrance blends to it instead of back to the
// template's colour.
void PaintImage(engine::Image* image, engine::Color color);

}  // namespace game
