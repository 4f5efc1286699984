#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Scatters an object's prepared pieces (inactive-physics children) away from the blow and
// shrinks them away three seconds later.
class Breakable : public engine::Component {
  public:
    static constexpr float SHRINK_DELAY = 3;
    static constexpr float SHRINK_DURATION = 0.25f;

    float force = 5;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    bool broken = false;
    engine::Vec3 vector3{};

    // The pieces fly away from a point `direction` behind the object. Once only.
    void Break(engine::Vec3 direction);
    // Test hook: a break with the object's position + `vector3` as direction.
    void Vo();
};

}  // namespace game
