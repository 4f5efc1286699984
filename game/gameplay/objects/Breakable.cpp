/*
 * Turns prepared child bodies into flying debris once, then shrinks and deactivates each piece by
 * tween.
 */
#include "game/gameplay/objects/Breakable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/objects/ObjectHelper.h"

namespace game {

void Breakable::Break(engine::Vec3 direction) {
    if (broken) return;
    broken = true;
    // With the object at (5, 2) and direction (1, 0) the origin is (4, 2); a piece at (5, 3) then
    // flies along (0.71, 0.71) times `force`.
    const engine::Vec3 from = transform()->position() - direction;
    for (auto& ref : rigidbodies) {
        engine::Rigidbody* rb = ref.Get();
        if (!rb) continue;
        engine::GameObject* piece = rb->gameObject();
        if (auto* c = piece->GetComponent<engine::Collider>()) c->SetEnabled(true);
        // The body must be dynamic before the impulse below, as a kinematic one ignores forces.
        rb->SetIsKinematic(false);
        rb->SetConstraints(0);
        rb->SetUseGravity(true);
        const engine::Vec3 away = ObjectHelper::Unit(piece->transform()->position() - from) * force;
        rb->AddForce(away.XY(), engine::ForceMode::Impulse);
        // The tween ends 3.25 seconds later, so the callback keeps a Ref it can check instead of a
        // raw pointer.
        engine::Ref<engine::GameObject> self = piece;
        engine::Tweens::Scale(piece->transform(), 0.0f, SHRINK_DURATION)
            .SetDelay(SHRINK_DELAY)
            .SetEase(engine::Ease::InBack)
            .OnComplete([self] {
                if (engine::GameObject* go = self.Get()) go->SetActive(false);
            });
    }
}

void Breakable::Vo() {
    Break(transform()->position() + vector3);
}

}  // namespace game
