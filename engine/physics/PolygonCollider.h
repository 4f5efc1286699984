#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A simple polygon (either winding). Convex outlines of up to 8 points make one shape; others are
// split into triangles when built.
class PolygonCollider : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);

  protected:
    void BuildShapes(const Frame& frame, ShapeSink& sink) const override;

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
