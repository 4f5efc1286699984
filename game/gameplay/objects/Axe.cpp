/*
 * Resolves an axe's impact: it shows a pooled hit effect at the given point, damages the victim
 * found, if there is one, and then deactivates the axe.
 */
#include "game/gameplay/objects/Axe.h"

#include "engine/core/GameObject.h"
#include "game/common/Method.h"
#include "game/common/pool/FxHitObjectProvider.h"
#include "game/gameplay/common/HealthController.h"

namespace game {

void Axe::Strike(engine::Vec3 point) {
    if (FxHitObjectProvider* pool = FxHitObjectProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            fx->transform()->SetPosition(point);
            fx->SetActive(true);
        }
    }
    // The health may sit on a parent of the object that was found.
    if (engine::GameObject* victim = FindVictim())
        if (HealthController* health = victim->GetComponentInParent<HealthController>())
            health->TakeDamage(transform()->position(), direction, DAMAGE, Method::Axe, gameObject());
    // Runs with or without a victim, so a miss also ends the axe.
    DeactivateAxe();
}

}  // namespace game
