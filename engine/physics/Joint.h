#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

class b2Joint;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Links this object's Rigidbody to `connectedBody` (or to the world when it has none). The joint
// is made once both bodies exist and made again if one of them is rebuilt. Settings take effect
// when it is next made; call Rebuild() after changing them on a live joint.
class Joint : public Component {
  public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vec2 anchor;           // in this object's local space
    Vec2 connectedAnchor;  // in the connected body's local space (world space without one)
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    bool IsLinked() const { return joint_ != nullptr; }
    void Rebuild();
    b2Joint* joint() const { return joint_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    struct Link {
        b2Body* bodyA;
        b2Body* bodyB;
        Vec2 localA;  // anchors in each body's frame
        Vec2 localB;
    };
    virtual b2Joint* Create(const Link& link) = 0;

  private:
    friend class PhysicsWorld;
    bool TryCreate();
    void Destroy();

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
};

}  // namespace engine
