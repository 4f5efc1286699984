#pragma once
#include "engine/core/Component.h"

namespace game {

// Lets the hero ride a moving object: the grapple gun parents the hero here once its line has
// landed on the object, and back to the level when the hero leaves.
class MovingObject : public engine::Component {
  public:
    engine::Ref<engine::GameObject> childObject;

    void SetChildObject(engine::Transform* child);
    void UnsetChildObject();
};

}  // namespace game
