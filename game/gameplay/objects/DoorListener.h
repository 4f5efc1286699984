#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Collider;
}

namespace game {

// One door leaf: its collider and the notices of the door starting to open or close. The
// grapple gun adds a handler to `OnOpen` when its line hooks the leaf.
class DoorListener : public engine::Component {
  public:
    engine::Ref<engine::Collider> col;
    engine::UiEvent<> OnOpen, OnClose;
};

}  // namespace game
