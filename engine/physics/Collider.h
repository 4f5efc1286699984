#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape in the x-y plane. Attached to the nearest enabled Rigidbody up the hierarchy, or to a
// static body of its own when there is none. Its footprint follows the object's world position,
// roll and x-y scale; yaw and pitch do not change it.
class Collider : public Component {
  public:
    Collider() = default;
    ~Collider() override;

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    // True while the collider has shapes in the world.
    bool IsInWorld() const { return !fixtures_.empty(); }
    // Whether a world point lies inside the collider.
    bool OverlapPoint(Vec2 p) const;
    // The world-space centre of the collider's footprint.
    Vec2 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Shapes in body space: `xf` maps the collider's local x-y space (offset included, scaled)
    // into the body's frame. Each call to `emit` adds one convex shape.
    struct Frame {
        Vec2 origin;  // the offset's position in body space
        float cos = 1, sin = 0;
        Vec2 scale{1, 1};
        Vec2 Apply(Vec2 local) const {
            Vec2 s{local.x * scale.x, local.y * scale.y};
            return {origin.x + cos * s.x - sin * s.y, origin.y + sin * s.x + cos * s.y};
        }
    };
    class ShapeSink {
      public:
        virtual ~ShapeSink() = default;
        virtual void Add(const b2Shape& shape) = 0;
    };
    virtual void BuildShapes(const Frame& frame, ShapeSink& sink) const = 0;
    // Convex outline in body space (3 to 8 points); degenerate outlines are skipped with a warning.
    void AddPolygon(const Vec2* pts, int n, ShapeSink& sink) const;
    void AddCircle(Vec2 centre, float radius, ShapeSink& sink) const;
    // Setters of shape fields call this; shapes are rebuilt at once if in the world.
    void Rebuild();

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;     // the body carrying the fixtures
    b2Body* ownBody_ = nullptr;  // static body when there is no Rigidbody
    std::vector<b2Fixture*> fixtures_;
    Vec2 builtScale_{1, 1};
    size_t index_ = 0;  // in the world's lists
    size_t order_ = 0;  // creation order, for stable query results
};

}  // namespace engine
