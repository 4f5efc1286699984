#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Transform;

// Supplies the pose an object should be drawn at, e.g. a rigid body interpolated between the last
// two fixed steps. Transforms hold the simulation's poses; only what draws asks here. Asked for an
// object and then its ancestors until one answers; children of an answering object move rigidly
// with it. Return false to use the transform as it stands.
class PoseProvider {
  public:
    virtual ~PoseProvider() = default;
    // A frame's drawing starts: nothing is created, moved between bodies or destroyed until the next.
    virtual void BeginFrame() {}
    virtual bool TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) = 0;
    // The same answer for a caller outside the frame's drawing (camera follow, rope ends, emitters),
    // when objects may have come and gone since BeginFrame: nothing remembered may be used.
    virtual bool TryGetPoseNow(const GameObject& object, Vec3& position, Quat& rotation) {
        return TryGetPose(object, position, rotation);
    }

    // The pose `t` is drawn at: carried by the nearest object up from it (itself first) that this
    // provider answers for, else the transform's own.
    virtual void DrawnPose(const Transform& t, Vec3& position, Quat& rotation, bool now = false);

    // The drawn pose for code that draws outside a renderer or follows what is drawn (rigid bodies
    // between their last two steps, as the game's renderer draws them), so the camera and a rope's
    // end agree with the picture whether or not anything is drawn.
    static void Drawn(const Transform& t, Vec3& position, Quat& rotation);
    static Vec3 DrawnPosition(const Transform& t);
};

}  // namespace engine
