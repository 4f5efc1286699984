#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Collider;
}

namespace game {

// One door leaf: its collider and the notices of the door starting to open or close. The
// grapple gun hooks the hero's fall to `OnOpen` the first time its line hooks the leaf; the hook is
// kept here, so hooking the leaf again does not stack another handler.
class DoorListener : public engine::Component {
  public:
    engine::Ref<engine::Collider> col;
    engine::UiEvent<> OnOpen, OnClose;
    engine::Subscription heroFallOnOpen;
};

}  // namespace game
