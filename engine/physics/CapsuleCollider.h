#pragma once
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

// A box with round caps: `height` is the full length along `direction`, caps included.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection d);

  protected:
    void BuildShapes(const Frame& frame, ShapeSink& sink) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine
