/*
 * Stateless helpers that accept missing input: a null object has no health and no enemy tag, and a
 * missing pool gives no spark.
 */
#include "game/gameplay/objects/ObjectHelper.h"

#include "engine/core/GameObject.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxHitObjectProvider.h"
#include "game/gameplay/common/HealthController.h"

namespace game {

void ObjectHelper::HitEffectAt(engine::Vec3 point) {
    FxHitObjectProvider* pool = FxHitObjectProvider::Instance();
    if (!pool) return;
    if (engine::GameObject* fx = pool->GetPooledObject()) {
        // Placed before activation, so the effect starts at the hit and not where it was last
        // used.
        fx->transform()->SetPosition(point);
        fx->SetActive(true);
    }
}

HealthController* ObjectHelper::HealthOf(engine::GameObject* go) {
    // Searching the parents lets a collider on a child part find the health of the whole body.
    return go ? go->GetComponentInParent<HealthController>() : nullptr;
}

bool ObjectHelper::IsEnemyTag(const engine::GameObject* go) {
    return go && (go->CompareTag(Tag::Enemy) || go->CompareTag(Tag::MiniBoss));
}

engine::Vec3 ObjectHelper::Unit(engine::Vec3 v) {
    const float len = v.Magnitude();
    // (3, 4, 0) becomes (0.6, 0.8, 0); the threshold avoids dividing by zero.
    return len > 0.00001f ? v / len : engine::Vec3{};
}

}  // namespace game
