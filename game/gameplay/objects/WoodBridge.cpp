/*
 * Breaks a bridge plank by plank. A collision with the hero or a dumbbell calls Impact, which
 * frees the plank's body, pushes it and starts coroutines that call Impact on both neighbours and
 * later shrink and destroy this plank.
 */
#include "game/gameplay/objects/WoodBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/GameSound.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/objects/ObjectHelper.h"

namespace game {

void WoodBridge::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !(other->CompareTag(Tag::Player) || other->CompareTag(Tag::Dumbbell))) return;
    if (collision.contactCount == 0) return;
    const engine::Vec3 p{collision.contacts[0].point.x, collision.contacts[0].point.y, 0};
    // The push runs from the contact point towards the plank's centre.
    Impact(p, ObjectHelper::Unit(transform()->position() - p));
}

void WoodBridge::Impact(engine::Vec3 impactPoint, engine::Vec3 impactDirection) {
    // Neighbours push back at the plank that pushed them; this flag ends that echo and lets the
    // wave run outwards only.
    if (isImpacted || !isActiveAndEnabled()) return;
    AudioController::PlaySound(GameSound::WoodCylinderBreak);
    isImpacted = true;
    gameObject()->layer = LayerGame::PIECE_LAYER;
    if (engine::Rigidbody* rb = rigidbody.Get()) {
        rb->SetUseGravity(true);
        rb->SetConstraints(0);
        // Applied at the point of impact, so an off-centre blow also makes the plank spin.
        rb->AddForceAtPosition((impactDirection * impactForce).XY(), impactPoint.XY(),
                               engine::ForceMode::Impulse);
    }
    // With force 30 on each plank, a full hit gives 30, the next plank 15 and the one after 7.5.
    const engine::Vec3 half = impactDirection * 0.5f;
    if (woodBridgeRight) StartCoroutine(PushNeighbour(woodBridgeRight, impactPoint, half));
    if (woodBridgeLeft) StartCoroutine(PushNeighbour(woodBridgeLeft, impactPoint, half));
    StartCoroutine(Shrink());
}

engine::Routine WoodBridge::PushNeighbour(engine::Ref<WoodBridge> side, engine::Vec3 point,
                                          engine::Vec3 dir) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The neighbour may have been destroyed during the wait.
    if (WoodBridge* w = side.Get()) w->Impact(point, dir);
}

engine::Routine WoodBridge::Shrink() {
    co_await engine::WaitForSeconds(SHRINK_DELAY);
    const engine::Vec3 from = transform()->localScale();
    float t = 0;
    while (t < 1) {
        // At speed 2 the shrink takes half a second, so the plank is gone about 2.5 seconds after
        // the impact.
        t += engine::Time::deltaTime() * shrinkScaleSpeed;
        transform()->SetLocalScale(engine::Vec3::Lerp(from, {}, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame{};
    }
    engine::Destroy(gameObject());
}

}  // namespace game
