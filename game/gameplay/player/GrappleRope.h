#pragma once
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Collider;
class LineRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

// Draws the grapple line: a wave that grows from the hand to the hit point and calms down; when the
// wave has died away the line is taut (reported once per shot) and pulls a hooked box or enemy in.
class GrappleRope : public engine::Component {
  public:
    engine::LineRenderer* rope = nullptr;
    int percision = 100;
    float WaveSize = 10;
    float waveSpeed = 30;
    int scaleWaveSpeed = 2;
    float fireSpeed = 30;
    float pullSpeed = 50;
    engine::AnimationCurve shapeRope;
    engine::Transform* endRope = nullptr;
    engine::GameObject* obj = nullptr;  // the line's head, optional
    float offsetHeadRope = 0;

    engine::UiEvent<engine::Collider*> OnTensioned;

    void Shoot(engine::Transform* startPoint, engine::Vec3 endPoint, engine::Collider* collider);
    void SetFireSpeed(float speed) { fireSpeed = speed; }
    float GetRopeLength() const;
    engine::Vec2 Direction() const;
    bool IsTension() const { return isTension; }
    float WaveSizeNow() const { return waveSize; }
    engine::Collider* HitCollider() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void DrawWave();
    void DrawStraight();
    void PlaceHead(engine::Vec3 at);
    engine::Vec3 StartPos() const;
    engine::Vec3 EndPos() const;

    // The end marker rides on the object hit and dies with it (a broken box, a removed enemy);
    // it is then made again under the rope.
    engine::Transform* EndMarker();

    engine::Ref<engine::GameObject> endObject_;
    engine::Transform* startRope = nullptr;
    engine::Ref<engine::GameObject> startObject;
    float moveTime = 0;
    float waveSize = 0;
    float duration = 0;
    engine::Ref<engine::Collider> collider;
    bool isTension = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Rigidbody> rigidbodyTarget;
    bool isMoveTarget = false;
    engine::Vec3 direction;
};

}  // namespace game
