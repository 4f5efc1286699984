/*
 * Declares a rectangle collider whose size is kept unscaled; the frame applies scale when shapes
 * are built.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

  protected:
    void BuildShapes(const Frame& frame, ShapeSink& sink) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
