#include "game/gameplay/objects/KillObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/BaseEnemy.h"

namespace game {

void KillObject::OnCollisionEnter(const engine::Collision& collision) {
    Kill(collision.gameObject);
}

void KillObject::OnTriggerEnter(engine::Collider* other) {
    if (other) Kill(other->gameObject());
}

void KillObject::Kill(engine::GameObject* other) {
    if (!other || !other->CompareTag(Tag::Enemy) || other->IsDestroyPending()) return;
    // Only enemies reach here: name the one that fell in.
    engine::Log::Error("Kill volume destroyed enemy \"" + other->name + "\"");
    // Destroying a live enemy alone would leave the level waiting for a kill that never comes.
    BaseEnemy* enemy = other->GetComponentInParent<BaseEnemy>();
    if (enemy && !enemy->isDied) {
        if (HealthController* health = other->GetComponentInParent<HealthController>())
            health->TakeDamage(other->transform()->position(), {},
                               health->currentHealth > 0 ? health->currentHealth : 1, Method::Fall,
                               gameObject());
    }
    engine::Destroy(other);
}

}  // namespace game
