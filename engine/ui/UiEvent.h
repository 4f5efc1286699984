#pragma once
#include "engine/core/Event.h"

namespace engine {

// Widget events (click, value changed) are ordinary events.
template <typename... Args>
using UiEvent = Event<Args...>;

}  // namespace engine
