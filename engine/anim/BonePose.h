#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Local position, rotation and scale of one bone: the unit poses are sampled, blended and applied in.
struct BonePose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    // Position and scale lerp, rotation slerps the short way; t from 0 to 1.
    static BonePose Blend(const BonePose& a, const BonePose& b, float t);
};

}  // namespace engine
