/*
 * Replaces a solid box by its loose pieces and passes the break on to its neighbours. Break
 * switches off the box's own collider and motion, wakes the pieces, pushes them out from the
 * centre and starts a coroutine that calls Break on each side box.
 */
#include "game/gameplay/objects/GroundBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace game {

void GroundBox::Break() {
    // Ends the chain when neighbours list each other: in a row A, B, C struck at A, B breaks after
    // about 0.05 seconds and C after about 0.1, while B's call back to A returns here.
    if (isBreak) return;
    isBreak = true;
    collider = GetComponent<engine::Collider>();
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* r = rigidbody.Get()) r->SetIsKinematic(true);
    for (auto& c : childColliders)
        if (engine::Collider* cc = c.Get()) cc->SetEnabled(true);
    const engine::Vec3 centre = transform()->position();
    for (auto& ref : childRigidbodies) {
        engine::Rigidbody* rb = ref.Get();
        if (!rb) continue;
        // Must precede the explosion, since a kinematic body would not react to the force.
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->AddExplosionForce(force, centre, EXPLOSION_RADIUS);
        engine::Ref<engine::GameObject> piece = rb->gameObject();
        engine::Tweens::Scale(rb->transform(), 0.0f, SHRINK_DURATION)
            .SetDelay(SHRINK_DELAY)
            .SetEase(engine::Ease::InBack)
            .OnComplete([piece] {
                if (engine::GameObject* go = piece.Get()) go->SetActive(false);
            });
    }
    StartCoroutine(BreakNeighbours());
}

engine::Routine GroundBox::BreakNeighbours() {
    co_await engine::WaitForSeconds(NEIGHBOUR_DELAY);
    for (auto& side : sideGroundBoxes)
        if (GroundBox* g = side.Get()) g->Break();
}

}  // namespace game
