/*
 * Turns physical touches on a carried shield into a bounce for the hero and a block reaction for
 * the carrier. Both physics callbacks end in Bounce, which the carrier also calls for touches on
 * its own body after asking Covers about the side. Release ends the carried state and lets the
 * shield drop, shrink and switch off.
 */
#include "game/gameplay/enemy/normal/Shield.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameSound.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxShieldHitProvider.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/normal/ShieldNormalEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/helpers/GameHelper.h"

namespace game {

void Shield::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Vec2 p = collision.contactCount > 0 ? collision.contacts[0].point : engine::Vec2{};
    Bounce(collision.gameObject, {p.x, p.y, 0});
}

void Shield::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // No contact points for an overlap: the hit shows where the hero's collider starts.
    const engine::Vec3 a = transform()->position();
    const engine::Vec3 b = other->transform()->position();
    // The midpoint of the two positions serves as the hit point: a shield at x 2 and a hero at x 3
    // give 2.5.
    Bounce(other->gameObject(), {(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
}

// Compares signed x offsets from the carrier; a positive product means the same side. With the
// carrier at 5 and the shield at 5.5, a point at 7 gives 0.5 * 2 = 1 and is covered, while one at
// 4 gives -0.5 and is not. A point level with the carrier gives 0, so it counts as open.
bool Shield::Covers(engine::Vec3 point) const {
    const ShieldNormalEnemy* owner = shieldNormalEnemy.Get();
    if (!isActivate || !owner) return false;
    const float side = transform()->position().x - owner->transform()->position().x;
    return side * (point.x - owner->transform()->position().x) > 0;
}

void Shield::Bounce(engine::GameObject* other, engine::Vec3 point) {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // A gap of exactly the interval is still rejected. The time is stored only at the end, so
    // touches by anything but the hero do not use up the interval.
    if (!(now - lastTimeHit > BOUNCE_INTERVAL)) return;
    if (!other || !other->CompareTag(Tag::Player)) return;

    // Thrown back the way the carrier faces, away from the shield (the shield object is not turned
    // on its own, so its facing is the carrier's).
    const engine::Vec3 facing = transform()->forward();
    if (PlayerController* hero = other->GetComponentInParent<PlayerController>())
        hero->GetHit(transform()->position(), {facing.x >= 0 ? 1.0f : -1.0f, 0, 0});
    if (ShieldNormalEnemy* owner = shieldNormalEnemy.Get()) StartCoroutine(BackHit(owner));
    AudioController::PlaySound(GameSound::AttackInShield);
    if (FxShieldHitProvider* pool = FxShieldHitProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            fx->transform()->SetPosition(point);
            fx->SetActive(true);
        }
    }
    lastTimeHit = now;
}

engine::Routine Shield::BackHit(ShieldNormalEnemy* owner) {
    // The carrier may be destroyed during the wait, so it is looked up again through the reference
    // instead of the raw pointer.
    engine::Ref<ShieldNormalEnemy> ref = owner;
    owner->BackHitStart();
    co_await kit::GameHelper::WaitForSeconds(ShieldNormalEnemy::BACK_HIT_DURATION);
    if (ShieldNormalEnemy* o = ref.Get()) o->BackHitEnd();
}

void Shield::Release() {
    isActivate = false;
    // Detached from the carrier, so the falling piece no longer follows its movement.
    transform()->SetParent(GameController::LevelRoot());
    gameObject()->layer = LayerGame::PIECE_LAYER;
    if (engine::Rigidbody* r = GetComponent<engine::Rigidbody>()) {
        r->SetConstraints(0);
        r->SetIsKinematic(false);
        r->SetUseGravity(true);
    }
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::Scale(transform(), 0.0f, SHRINK_DURATION)
        .SetDelay(SHRINK_DELAY)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
}

}  // namespace game
