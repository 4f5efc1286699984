#pragma once
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// One patrol point and how long to stay there.
struct NodeData {
    engine::Ref<engine::GameObject> point;
    float delay = 0;
};

}  // namespace game
