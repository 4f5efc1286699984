#pragma once
#include "engine/render/PoseProvider.h"

namespace engine {

// Draws interpolating rigid bodies between their last two physics steps, so slow motion (a step
// every 0.2 s at time scale 0.1) still moves smoothly on screen. Depth and yaw stay the transform's.
class RigidbodyPoseProvider : public PoseProvider {
public:
    bool TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) override;
};

}  // namespace engine
