/*
 * Flies a thrown bomb at the hero and decides whom its blast hurts. Throw frees it from the hand
 * and Update homes in on the target until Touch finds the hero. A hero on the move bats it back,
 * and a tween then carries it to the thrower; otherwise it explodes at once. Release is the other
 * way out: the bomb drops as a harmless loose piece. The flags follow, isReturn, isExplode and
 * IsDeactivate mark the stage and gate each step.
 */
#include "game/gameplay/miniboss/BombGoblin.h"
#include "game/gameplay/camera/ScreenShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameSound.h"
#include "game/common/LayerGame.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxBombProvider.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/GameController.h"
#include "game/controllers/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/player/PlayerController.h"

namespace game {

namespace {
engine::GameObject* TheHero() {
    PlayerController* hero = PlayerController::Instance();
    return hero ? hero->gameObject() : nullptr;
}
}  // namespace

void BombGoblin::ToLevelRoot() {
    transform()->SetParent(GameController::LevelRoot(), true);
}

void BombGoblin::Throw(engine::GameObject* thrower, engine::GameObject* hero) {
    owner = thrower;
    if (engine::GameObject* t = trail.Get()) t->SetActive(true);
    if (engine::Rigidbody* rb = body.Get()) rb->SetIsKinematic(false);
    if (engine::Collider* c = bombCollider.Get()) c->SetEnabled(true);
    // Leaves the thrower's hierarchy, so the hand's movement no longer carries the bomb along.
    ToLevelRoot();
    IsDeactivate = false;
    target = hero ? hero : TheHero();
    if (engine::GameObject* f = fx.Get()) f->SetActive(true);
    follow = true;
}

void BombGoblin::Update() {
    // On the way back the tween moves the bomb; homing here as well would fight it over the
    // position.
    if (!follow || isReturn) return;
    engine::GameObject* t = target.Get();
    if (!t || !t->activeInHierarchy()) {
        Explode();
        return;
    }
    const engine::Vec3 from = transform()->position();
    const engine::Vec3 d = t->transform()->position() - from;
    const float len = d.Magnitude();
    const float step = speed * engine::Time::deltaTime();
    // Lands exactly on the target when it is within one step, which prevents overshoot and a
    // division by zero at distance 0. With speed 6 and a frame of 0.02 s the step is 0.12, so from
    // 3 away the bomb covers 0.04 of the gap.
    transform()->SetPosition(len <= step ? t->transform()->position() : from + d * (step / len));
}

void BombGoblin::OnCollisionEnter(const engine::Collision& collision) {
    Touch(collision.gameObject);
}

void BombGoblin::OnTriggerEnter(engine::Collider* other) {
    if (other) Touch(other->gameObject());
}

void BombGoblin::Touch(engine::GameObject* other) {
    if (IsDeactivate || !other || isExplode) return;
    if (!isReturn) {
        if (!other->CompareTag(Tag::Player)) return;
        const HeroState* state = other->GetComponentInParent<HeroState>();
        if (!state || !state->IsMove()) {
            Explode();
            return;
        }
        // Batted back: home to where the thrower is now, five times as fast.
        isReturn = true;
        target = owner;
        engine::GameObject* home = owner.Get();
        // The return flag is already set, so this blast looks for enemies and spares the hero.
        if (!home) {
            Explode();
            return;
        }
        const engine::Vec3 to = home->transform()->position();
        // Distance over return speed keeps the pace constant: 10 units at speed 4 and factor 5
        // take 0.5 s. The end point is fixed now, so a thrower who walks on is not followed.
        const float duration = (to - transform()->position()).Magnitude() / (speed * RETURN_SPEED_FACTOR);
        engine::Ref<BombGoblin> self = this;
        engine::Tweens::Move(transform(), to, duration).SetEase(engine::Ease::Linear).OnComplete([self] {
            // Explodes on arrival even if nothing was touched. If a touch came first, the guard in
            // Explode makes this call do nothing.
            if (BombGoblin* b = self.Get()) b->Explode();
        });
        return;
    }
    if (other->CompareTag(Tag::MiniBoss)) Explode();
}

void BombGoblin::Explode() {
    if (isExplode) return;
    isExplode = true;
    AudioController::PlaySound(GameSound::BombExplode);
    ScreenShake::Shake(ScreenShake::BLAST, 0.4f);
    const engine::Vec3 at = transform()->position();
    if (FxBombProvider* pool = FxBombProvider::Instance()) {
        if (engine::GameObject* e = pool->GetPooledObject()) {
            e->transform()->SetPosition(at);
            e->SetActive(true);
        }
    }
    // Who can be hurt depends on the direction of flight: the hero on the way out, a mini boss on
    // the way back.
    const int mask = isReturn ? LayerGame::Enemy() : LayerGame::Player();
    const char* wanted = isReturn ? Tag::MiniBoss : Tag::Player;
    engine::Collider* found = nullptr;
    // The buffer holds a single collider, so at most one is examined, and the blast harms nobody
    // if that one lacks the wanted tag.
    const int n = engine::Physics::OverlapSphereNonAlloc(at, explosionRadius, &found, 1, mask);
    // A bomb bursting after the win (one dropped by the dying Goblin) no longer hurts the hero.
    const bool spareHero = !isReturn && GameController::IsLevelOver();
    if (n > 0 && found && !spareHero && found->gameObject()->CompareTag(wanted))
        if (HealthController* hc = found->gameObject()->GetComponentInParent<HealthController>())
            hc->TakeDamage(at, {}, damage, Method::Bomb, gameObject());

    if (engine::GameObject* f = fx.Get()) f->SetActive(false);
    follow = false;
    // From here on Touch ignores contacts, while the cleared follow flag keeps Update from moving
    // the shrinking bomb.
    IsDeactivate = true;
    if (engine::Collider* c = bombCollider.Get()) c->SetEnabled(false);
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::Scale(transform(), 0.0f, SHRINK_DURATION).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void BombGoblin::Release(engine::Vec3 direction) {
    // Marks the bomb as spent before its collider comes on, so it can knock against things, the
    // hero included, without exploding.
    IsDeactivate = true;
    follow = false;
    ToLevelRoot();
    const int piece = engine::LayerMask::NameToLayer("Piece");
    // A negative index means no layer has that name; the fixed piece layer is used instead.
    gameObject()->layer = piece >= 0 ? piece : LayerGame::PIECE_LAYER;
    if (engine::Collider* c = bombCollider.Get()) c->SetEnabled(true);
    if (engine::Rigidbody* rb = body.Get()) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        rb->SetConstraints(0);
        rb->AddForce(direction.XY() * RELEASE_IMPULSE, engine::ForceMode::Impulse);
    }
    // The tween outlasts this call, so it holds a reference and checks that the object still
    // exists before switching it off.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::Scale(transform(), 0.0f, SHRINK_DURATION)
        .SetDelay(RELEASE_SHRINK_DELAY)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
}

}  // namespace game
