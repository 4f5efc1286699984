#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Also stands in for a sphere: its footprint in the x-y plane. Scaled by the larger of |x|, |y|.
class CircleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);

  protected:
    void BuildShapes(const Frame& frame, ShapeSink& sink) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
