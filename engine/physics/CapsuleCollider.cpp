/*
 * Builds a capsule from a rectangle and two end circles, or from one circle when no straight part
 * is left.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    Rebuild();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::fabs(h);
    Rebuild();
}

void CapsuleCollider::SetDirection(CapsuleDirection d) {
    direction_ = d;
    Rebuild();
}

void CapsuleCollider::BuildShapes(const Frame& frame, ShapeSink& sink) const {
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float along = std::fabs(vertical ? frame.scale.y : frame.scale.x);
    const float across = std::fabs(vertical ? frame.scale.x : frame.scale.y);
    const float r = radius_ * across;
    // The half length never drops below the radius, so a capsule shorter than it is wide becomes a
    // circle and seg cannot be negative.
    const float half = std::max(height_ * along * 0.5f, r);
    const float seg = half - r;  // half length of the straight part
    // Build in an unscaled frame: the scale is already in r and seg.
    Frame f = frame;
    f.scale = {1, 1};
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    if (seg > 0.001f) {
        // With radius 0.5, height 2 and scale 1, half is 1 and seg is 0.5: a 1 by 1 rectangle with
        // circles centred 0.5 either side of the middle. Winding differs between the two
        // directions, which AddPolygon accepts.
        const Vec2 pts[4] = {f.Apply(axis * -seg - side * r), f.Apply(axis * -seg + side * r),
                             f.Apply(axis * seg + side * r), f.Apply(axis * seg - side * r)};
        AddPolygon(pts, 4, sink);
        AddCircle(f.Apply(axis * seg), r, sink);
        AddCircle(f.Apply(axis * -seg), r, sink);
    } else {
        AddCircle(f.origin, r, sink);
    }
}

}  // namespace engine
