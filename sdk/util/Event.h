#pragma once
#include "engine/core/Event.h"

namespace sdk {

// The SDK's callbacks use the engine's events: a listener may remove itself or any other while
// the event fires, and a subscription ends with its handle or its owner.
template <typename... Args>
using Event = engine::Event<Args...>;
using engine::Subscription;

}  // namespace sdk
