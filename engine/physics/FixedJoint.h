#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Welds the two bodies in their relative pose when linked.
class FixedJoint : public Joint {
  public:
    float frequency = 0;  // 0: rigid
    float dampingRatio = 0;

  protected:
    b2Joint* Create(const Link& link) override;
};

}  // namespace engine
