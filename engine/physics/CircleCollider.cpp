/*
 * Builds one circle; under uneven scale it stays round, so radius 0.5 at scale (2, -3) becomes
 * 1.5.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    Rebuild();
}

void CircleCollider::BuildShapes(const Frame& frame, ShapeSink& sink) const {
    const float s = std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    AddCircle(frame.origin, radius_ * s, sink);
}

}  // namespace engine
