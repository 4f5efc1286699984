#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Keeps the anchors `distance` apart (auto: the distance when linked). With `maxDistanceOnly`
// it is a rope: it only stops them getting further apart.
class DistanceJoint : public Joint {
  public:
    float distance = 1;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;
    float stiffness = 0;  // 0: rigid
    float damping = 0;

    float currentLength() const;

  protected:
    b2Joint* Create(const Link& link) override;
};

}  // namespace engine
