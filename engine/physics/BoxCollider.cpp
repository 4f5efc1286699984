/*
 * Stores the size as absolute values and turns it into four corners around the frame's origin,
 * which already includes the offset.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vec2 s) {
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    Rebuild();
}

void BoxCollider::BuildShapes(const Frame& frame, ShapeSink& sink) const {
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    const Vec2 pts[4] = {frame.Apply({-hx, -hy}), frame.Apply({hx, -hy}), frame.Apply({hx, hy}),
                         frame.Apply({-hx, hy})};
    AddPolygon(pts, 4, sink);
}

}  // namespace engine
