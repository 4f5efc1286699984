/*
 * Runs one shot of the line from launch to pull. Shoot records the two ends and resets the wave;
 * LateUpdate then draws the wave until waveSize runs out, reports tension, and from there draws a
 * straight line and pulls a movable target. The ends are raw transforms paired with object
 * references, and the references are tested before the transforms are used, since the objects can
 * vanish between frames. Enabling the component only shows the line; a new flight starts with
 * Shoot.
 */
#include "game/gameplay/player/GrappleRope.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PoseProvider.h"
#include "game/common/Tag.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
Vec3 SafeNormal(Vec3 v) {
    return v.Magnitude() > 0.00001f ? v.Normalized() : Vec3::Zero();
}
}  // namespace

void GrappleRope::Awake() {
    if (endRope) endObject_ = endRope->gameObject();
}

engine::Transform* GrappleRope::EndMarker() {
    // endObject_ turns empty when the marker is destroyed with its parent, while endRope would
    // still hold the old address.
    if (!endObject_) {
        engine::GameObject* marker = engine::GameObject::Create("EndRope", transform());
        endRope = marker->transform();
        endObject_ = marker;
    }
    return endRope;
}

void GrappleRope::OnEnable() {
    if (rope) {
        rope->SetEnabled(true);
    }
    if (obj) obj->SetActive(true);
}

void GrappleRope::OnDisable() {
    if (rope) {
        // Clears the points, so GetRopeLength gives 0 while the line is put away.
        rope->SetPositionCount(0);
        rope->SetEnabled(false);
    }
    if (obj) obj->SetActive(false);
}

void GrappleRope::Shoot(engine::Transform* startPoint, Vec3 endPoint, engine::Collider* hit) {
    if (!startPoint || !hit) return;
    EndMarker();
    const Vec3 b = SafeNormal(startPoint->position() - endPoint);
    target = hit->gameObject();
    rigidbodyTarget = hit->GetComponent<engine::Rigidbody>();
    isMoveTarget = hit->CompareTag(Tag::Box) || hit->CompareTag(Tag::Enemy);
    startRope = startPoint;
    startObject = startPoint->gameObject();
    endRope->SetParent(hit->transform(), true);
    // b points from the hit back to the hand, so a positive offsetHeadRope stops the head short of
    // the surface.
    endRope->SetPosition(endPoint + b * offsetHeadRope);
    collider = hit;
    isTension = false;
    moveTime = 0;
    waveSize = WaveSize;
    direction = SafeNormal(endRope->position() - startPoint->position());
    // A line of 15 at fireSpeed 30 gives 0.5; a fireSpeed of 0 gives 0, and the line is then drawn
    // at full length from the first frame.
    duration = fireSpeed > 0 ? (endRope->position() - startRope->position()).Magnitude() / fireSpeed : 0;
}

engine::Collider* GrappleRope::HitCollider() const {
    return collider.Get();
}

// The hand as drawn: the line leaves the hero where the picture shows it, between physics steps too.
Vec3 GrappleRope::StartPos() const {
    return startObject ? engine::PoseProvider::DrawnPosition(*startRope) : Vec3::Zero();
}
Vec3 GrappleRope::EndPos() const {
    return endObject_ ? endRope->position() : Vec3::Zero();
}

Vec2 GrappleRope::Direction() const {
    const Vec3 d = EndPos() - StartPos();
    return {d.x, d.y};
}

float GrappleRope::GetRopeLength() const {
    if (!rope || rope->positionCount() < 2) return 0;
    return (rope->GetPosition(rope->positionCount() - 1) - rope->GetPosition(0)).Magnitude();
}

void GrappleRope::LateUpdate() {
    // Without its end (the object hit is gone) there is no line to draw until the next shot.
    if (!startObject || !rope || !endObject_) return;
    moveTime += engine::Time::fixedDeltaTime;
    if (waveSize > 0) {
        DrawWave();
    } else {
        if (!isTension) {
            // Set before the event, so it is raised once until Shoot clears the flag.
            isTension = true;
            OnTensioned.Invoke(collider.Get());
            // A listener may have dropped the line.
            if (!enabled()) return;
        }
        DrawStraight();
    }
    if (isMoveTarget && isTension && target && rigidbodyTarget) {
        engine::Rigidbody* body = rigidbodyTarget.Get();
        // A kinematic body is moved by its owner only (a kicked box flying to its enemy); a
        // velocity would carry it off that path.
        if (body->isKinematic()) return;
        const Vec3 hand = StartPos();
        const Vec2 to = Vec2{hand.x, hand.y} - body->position();
        const float m = to.Magnitude();
        // The same speed at every distance: with the hand 3 right and 4 up, m is 5 and a pullSpeed
        // of 50 gives (30, 40).
        if (m > 0.00001f) body->SetVelocity(to * (pullSpeed / m));
    }
}

void GrappleRope::DrawWave() {
    const float dt = engine::Time::deltaTime();
    // After the flight the wave dies faster: with waveSpeed 30 and scaleWaveSpeed 2 it loses 30 a
    // second up to duration and 90 after it.
    if (moveTime > duration) waveSize -= dt * waveSpeed * static_cast<float>(scaleWaveSpeed);
    waveSize -= dt * waveSpeed;
    // Two points at least, since t divides by n - 1.
    const int n = std::max(2, percision);
    rope->SetPositionCount(n);
    const Vec3 start = StartPos(), end = EndPos();
    const Vec2 dir = Direction();
    const float dm = dir.Magnitude();
    const Vec3 normal = dm > 0.00001f ? Vec3{-dir.y / dm, dir.x / dm, 0} : Vec3::Zero();
    const float e = duration > 0 ? std::clamp(moveTime / duration, 0.0f, 1.0f) : 1.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float w = shapeRope.length() > 0 ? shapeRope.Evaluate(t) * waveSize : 0;
        const Vec3 q = Vec3::Lerp(start, end, t) + normal * w;
        // Scales the whole shape about the hand, so at e = 0.5 the tip is halfway to the end and
        // the wave is half as high.
        rope->SetPosition(i, start + (q - start) * e);
    }
    PlaceHead(rope->GetPosition(n - 1));
}

void GrappleRope::DrawStraight() {
    rope->SetPositionCount(2);
    rope->SetPosition(0, StartPos());
    rope->SetPosition(1, EndPos());
    PlaceHead(EndPos());
}

void GrappleRope::PlaceHead(Vec3 at) {
    if (!obj) return;
    obj->transform()->SetPosition(at);
    if (direction.SqrMagnitude() > 0) obj->transform()->SetRotation(engine::Quat::LookRotation(direction));
}

}  // namespace game
