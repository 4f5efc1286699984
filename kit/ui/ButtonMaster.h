#pragma once
#include "engine/ui/Button.h"

namespace kit {

// The project's button type; it behaves exactly like the engine's button.
class ButtonMaster : public engine::Button {};

}  // namespace kit
