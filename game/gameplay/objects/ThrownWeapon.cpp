/*
 * Flies a weapon by tween and decides whom its contacts hurt. Throw starts the jump; both contact
 * callbacks go through OnContact, which either sends the weapon back or calls the subclass's
 * Strike, while an undisturbed flight ends in OnFlightEnd. The isReturn flag turns the victim from
 * hero to enemy, both in OnContact and in FindVictim. IsDeactivate shuts contacts out, and
 * Deactivate, Rearm and Release all set it; only Throw clears it.
 */
#include "game/gameplay/objects/ThrownWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/common/HeroState.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void ThrownWeapon::OnEnable() {
    // A weapon switched on (re-armed) after the end has missed the event: the play record knows.
    isLevelOver = GameController::IsLevelOver();
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &ThrownWeapon::OnPlayGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EndGame, &ThrownWeapon::OnEndGame);
}


void ThrownWeapon::SetTrail(bool on) {
    if (engine::GameObject* t = trail.Get()) t->SetActive(on);
}

void ThrownWeapon::Throw(engine::Vec3 throwPos, engine::Vec3 targetPos) {
    if (TrailFirst()) SetTrail(true);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    if (engine::Rigidbody* r = rigidbody.Get()) r->SetIsKinematic(false);
    // Kept as the goal of the return flight, should the hero bat the weapon back.
    enemyThrowPos = throwPos;
    // Leaves the hand, whose movement would otherwise carry the weapon along in flight.
    transform()->SetParent(GameController::LevelRoot());
    IsDeactivate = false;
    isReturn = false;
    spinning = true;

    const engine::Vec3 from = transform()->position();
    // Taken from the straight distance, not the arc: 12 units at speed 8 last 1.5 seconds.
    const float duration = (targetPos - from).Magnitude() / speed;
    engine::Tweens::Jump(transform(), targetPos, JUMP_HEIGHT, 1, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { OnFlightEnd(); });

    const bool right = targetPos.x - from.x > 0;
    spin = {right ? SpinSpeed() : -SpinSpeed(), 0, 0};
    // A throw to the left mirrors the picture on y, matching the reversed spin.
    transform()->SetLocalScale({1, right ? 1.0f : -1.0f, 1});
    if (!TrailFirst()) SetTrail(true);
}

void ThrownWeapon::Update() {
    if (spinning) transform()->Rotate(spin * engine::Time::deltaTime());
}

void ThrownWeapon::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Vec2 p = collision.contactCount > 0 ? collision.contacts[0].point : engine::Vec2{};
    OnContact(collision.gameObject, {p.x, p.y, 0});
}

void ThrownWeapon::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // A trigger brings no contact point, so the weapon's own position stands in.
    const engine::Vec3 p = transform()->position();
    OnContact(other->gameObject(), p);
}

void ThrownWeapon::OnContact(engine::GameObject* other, engine::Vec3 point) {
    if (IsDeactivate || !other) return;
    if (other->CompareTag(Tag::Player)) {
        const HeroState* hero = other->GetComponentInParent<HeroState>();
        if (hero && hero->IsMove()) {
            isReturn = true;
            // The jump must stop first, or two tweens would move the same transform.
            engine::Tweens::Kill(transform());
            const engine::Vec3 pos = transform()->position();
            // At almost no distance from the thrower's spot there is no direction to normalise, so
            // it becomes zero.
            direction = (enemyThrowPos - pos).Magnitude() > 0.00001f ? (enemyThrowPos - pos).Normalized()
                                                                     : engine::Vec3{};
            const float duration = (enemyThrowPos - pos).Magnitude() / speedReturn;
            engine::Tweens::Move(transform(), enemyThrowPos, duration)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this] { OnFlightEnd(); });
        } else {
            Strike(point);
        }
    } else if (other->CompareTag(Tag::Enemy) && isReturn) {
        Strike(point);
    }
}

engine::GameObject* ThrownWeapon::FindVictim() const {
    if (isLevelOver) return nullptr;
    const char* tag = isReturn ? Tag::Enemy : Tag::Player;
    const int mask = isReturn ? LayerGame::Enemy() : LayerGame::Player();
    // The mask narrows the search by layer; the tag is still checked on the single collider
    // returned.
    engine::Collider* found = engine::Physics::OverlapCircle(
        {transform()->position().x, transform()->position().y}, explosionRadius, mask);
    if (!found || !found->gameObject() || !found->gameObject()->CompareTag(tag)) return nullptr;
    return found->gameObject();
}

void ThrownWeapon::Deactivate() {
    // Set first, so that contacts arriving during the shrink are ignored.
    IsDeactivate = true;
    spinning = false;
    SetTrail(false);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    engine::Tweens::Kill(transform());
    // The callback holds a reference it can test, since the object may be gone when the shrink
    // ends.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::Scale(transform(), 0.0f, SHRINK_DURATION).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void ThrownWeapon::Rearm(engine::Transform* hand) {
    // Stops a shrink still under way, whose end would switch the re-armed weapon off. Scale and
    // active state are left to the caller.
    engine::Tweens::Kill(transform());
    IsDeactivate = true;
    isReturn = false;
    spinning = false;
    SetTrail(false);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    // Off while spent: its body comes back still when the object is switched on again.
    if (engine::Rigidbody* r = rigidbody.Get()) r->SetIsKinematic(true);
    transform()->SetParent(hand);
}

void ThrownWeapon::Release(engine::Vec3 dir) {
    // A loose piece keeps its collider to bump into things, but this flag keeps it from striking
    // anyone.
    IsDeactivate = true;
    transform()->SetParent(GameController::LevelRoot());
    gameObject()->layer = LayerGame::PIECE_LAYER;
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    if (engine::Rigidbody* r = rigidbody.Get()) {
        r->SetIsKinematic(false);
        r->SetUseGravity(true);
        r->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        // Clears all constraints, so the piece can tumble freely.
        r->SetConstraints(0);
        r->AddForce({dir.x * RELEASE_IMPULSE, dir.y * RELEASE_IMPULSE}, engine::ForceMode::Impulse);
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
