#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the ray casts of everything under this element to its rectangle.
class RectMask2D final : public Component {};

}  // namespace engine
