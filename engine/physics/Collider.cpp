/*
 * Ties a collider's settings to its Box2D fixtures. Enabling registers it with the physics world,
 * and changes to its geometry or trigger state ask that world for a rebuild. Subclasses turn their
 * dimensions into outlines and circles, which pass through the size checks here before reaching
 * the sink.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
    world_ = Physics::World();
    if (world_) world_->AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::Rebuild() {
    // Before the first enable there is no world, so setters only store their values.
    if (world_) world_->RebuildCollider(this);
}

void Collider::SetOffset(Vec2 o) {
    offset_ = o;
    Rebuild();
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Rebuild();
}

void Collider::SetFriction(float f) {
    friction_ = f < 0 ? 0 : f;
    // Friction is not part of the shape, so live fixtures are updated in place and need no
    // rebuild.
    for (b2Fixture* fx : fixtures_) fx->SetFriction(friction_);
}

void Collider::SetBounciness(float b) {
    bounciness_ = b < 0 ? 0 : b;
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(bounciness_);
}

bool Collider::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

// Scales the offset, rotates it by the roll, then adds the position. Offset (1, 0) at scale (2, 1)
// and a quarter turn lands at (0, 2) from the object.
Vec2 Collider::WorldCenter() const {
    const Transform* t = transform();
    const Vec3 ls = t->lossyScale();
    const float roll = PhysicsWorld::RollOf(t);
    const Vec2 off{offset_.x * ls.x, offset_.y * ls.y};
    const float c = std::cos(roll), s = std::sin(roll);
    const Vec3 p = t->position();
    return {p.x + c * off.x - s * off.y, p.y + s * off.x + c * off.y};
}

void Collider::AddPolygon(const Vec2* pts, int n, ShapeSink& sink) const {
    if (n < 3 || n > b2_maxPolygonVertices) return;
    float area2 = 0;
    float shortest = 1e30f;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        // Sums to twice the signed area, 2 for a unit square; the sign only tells the winding and
        // is dropped below.
        area2 += Vec2::Cross(a, b);
        shortest = std::min(shortest, Vec2::Distance(a, b));
        v[i].Set(a.x, a.y);
    }
    // Box2D merges points closer than half a linear slop and cannot take slivers. Shapes this
    // small happen on purpose (objects scaled down to nothing), so they are left out quietly.
    if (std::fabs(area2) < 1e-6f || shortest < b2_linearSlop) return;
    b2PolygonShape shape;
    shape.Set(v, n);
    sink.Add(shape);
}

void Collider::AddCircle(Vec2 centre, float radius, ShapeSink& sink) const {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius > b2_linearSlop)) return;
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = radius;
    sink.Add(shape);
}

}  // namespace engine
