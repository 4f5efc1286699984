#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

// Supplies the pose an object should be drawn at, e.g. a rigid body interpolated between the last
// two fixed steps. Asked for each drawn object and then its ancestors until one answers; children of
// an answering object move rigidly with it. Return false to use the transform as it stands.
class PoseProvider {
  public:
    virtual ~PoseProvider() = default;
    // A frame's drawing starts: nothing is created, moved between bodies or destroyed until the next.
    virtual void BeginFrame() {}
    virtual bool TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) = 0;
};

}  // namespace engine
