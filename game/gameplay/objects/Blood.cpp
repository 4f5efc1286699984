/*
 * Heals the hero on contact and destroys the drop; a touch by something without a HealthController
 * leaves `isUsed` false, so a later touch can still heal.
 */
#include "game/gameplay/objects/Blood.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/objects/ObjectHelper.h"

namespace game {

void Blood::OnTriggerEnter(engine::Collider* other) {
    if (isUsed || !other || !other->gameObject()->CompareTag(Tag::Player)) return;
    HealthController* health = ObjectHelper::HealthOf(other->gameObject());
    if (!health) return;
    isUsed = true;  // two hero colliders in one step heal once
    health->Heal(healAmount);
    engine::Destroy(gameObject());
}

}  // namespace game
