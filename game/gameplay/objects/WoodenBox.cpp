/*
 * Runs a box that the hero smashes or kicks at an enemy. OnCollisionEnter sorts contacts by tag:
 * the hero breaks it, or kicks it if it is pulled, an enemy breaks it only once kicked, and a
 * dumbbell always does. Kick tries FlyToTarget and breaks the box on the spot if no enemy is in
 * reach. All paths end in Broken, which runs once and turns off the body, hurts an enemy nearby,
 * tells listeners and may drop coins.
 */
#include "game/gameplay/objects/WoodenBox.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameSound.h"
#include "game/common/LayerGame.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/MoneyProvider.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/objects/Breakable.h"
#include "game/gameplay/objects/ObjectHelper.h"

namespace game {

namespace {
engine::Vec3 FirstPoint(const engine::Collision& c, engine::Vec3 fallback) {
    if (c.contactCount == 0) return fallback;
    return {c.contacts[0].point.x, c.contacts[0].point.y, 0};
}
}  // namespace

void WoodenBox::Awake() {
    // Zero means no mask was set, so the enemy layer is the default.
    if (enemyLayer == 0) enemyLayer = LayerGame::Enemy();
}

void WoodenBox::OnEnable() {
    if (engine::GameObject* hint = canvasTutorial.Get()) hint->SetActive(isShowTutorial);
}

void WoodenBox::OnCollisionEnter(const engine::Collision& collision) {
    if (isBroken || !collision.gameObject) return;
    engine::GameObject* other = collision.gameObject;
    const engine::Vec3 point = FirstPoint(collision, transform()->position());
    if (other->CompareTag(Tag::Player)) {
        // Once kicked, the box ignores the hero, who is probably still touching it.
        if (isKicked) return;
        // Without a HeroState the earlier direction is kept.
        if (const HeroState* hero = other->GetComponentInParent<HeroState>())
            direction = hero->MoveDirection();
        if (isPulled)
            Kick(point);
        else
            Broken(direction, point);
    } else if (ObjectHelper::IsEnemyTag(other)) {
        // An enemy bumping into a resting box does nothing.
        if (isKicked) Broken(direction, point);
    } else if (other->CompareTag(Tag::Dumbbell)) {
        Broken({}, point);
    }
}

void WoodenBox::Kick(engine::Vec3 kickPoint) {
    if (isKicked) return;
    // Set before the event, so a listener that causes another kick gets no second one.
    isKicked = true;
    OnKicked.Invoke();
    if (!FlyToTarget()) Broken(direction, kickPoint);
}

bool WoodenBox::FlyToTarget() {
    engine::Collider* found = nullptr;
    const engine::Vec3 p = transform()->position();
    // The buffer has one slot, so a single collider is examined; if it lacks an enemy tag the kick
    // finds no target.
    if (engine::Physics::OverlapSphereNonAlloc(p, detectionRadius, &found, 1, enemyLayer) == 0) return false;
    engine::GameObject* enemy = found ? found->gameObject() : nullptr;
    if (!ObjectHelper::IsEnemyTag(enemy)) return false;
    // Aims one unit above the enemy's position. The point is fixed at the kick, so an enemy that
    // walks on is not followed.
    const engine::Vec3 target = enemy->transform()->position() + engine::Vec3{0, 1, 0};
    direction = ObjectHelper::Unit(enemy->transform()->position() - p);
    const float duration = direction.Magnitude() / static_cast<float>(speed > 0 ? speed : 1);
    // The box flies on its own now; a dynamic body would fight the flight.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    engine::Tweens::Move(transform(), target, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, target] {
            // A contact on the way may have broken the box already.
            if (!isBroken) Broken(direction, target);
        });
    return true;
}

void WoodenBox::Broken(engine::Vec3 dir, engine::Vec3 pointHit) {
    if (isBroken) return;
    // Set before any effect, since the blast and the listeners below could lead back here.
    isBroken = true;
    if (engine::GameObject* hint = canvasTutorial.Get()) hint->SetActive(false);
    ObjectHelper::HitEffectAt(pointHit);
    AudioController::PlaySound(GameSound::WoodBoxBreak);
    // Ends a flight still running, so the broken box stays where it burst.
    engine::Tweens::Kill(transform());
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->SetIsKinematic(true);
        engine::Destroy(rb);
    }
    // Switched off before the pieces are released, so they do not collide with the box they came
    // from.
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (Breakable* b = breakable.Get()) b->Break(dir);
    Blast();
    OnBroken.Invoke();
    DropCoins();
}

void WoodenBox::Blast() {
    // Several slots are needed although one enemy is hurt, because colliders without an enemy tag
    // are passed over.
    engine::Collider* hits[BLAST_CAPACITY] = {};
    const engine::Vec3 p = transform()->position();
    const int n =
        engine::Physics::OverlapSphereNonAlloc(p, explosionRadius, hits, BLAST_CAPACITY, enemyLayer);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = hits[i] ? hits[i]->gameObject() : nullptr;
        if (!ObjectHelper::IsEnemyTag(go)) continue;
        if (HealthController* health = ObjectHelper::HealthOf(go))
            health->TakeDamage(p, ObjectHelper::Unit(direction), DAMAGE, Method::Box, gameObject());
        return;  // only the first enemy found is hurt
    }
}

void WoodenBox::DropCoins() {
    if (GameController::IsTutorialLevel()) return;
    // The roll must not exceed COIN_CHANCE for coins to drop.
    if (engine::Random::Value() > COIN_CHANCE) return;
    MoneyProvider* pool = MoneyProvider::Instance();
    if (!pool) return;
    const int count = engine::Random::Range(MIN_COINS, MAX_COINS + 1);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = pool->GetPooledObject();
        // An empty pool ends the drop early with the coins already placed.
        if (!coin) return;
        coin->SetActive(true);
        coin->transform()->SetPosition(transform()->position());
    }
}

}  // namespace game
