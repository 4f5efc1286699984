/*
 * Routes an enemy's damage reports to a hit reaction or to its death. While enabled, it listens to
 * its health controller; OnHealthChanged picks Death at zero or below and GetHit otherwise. Death
 * runs once, hands the body from animator to ragdoll, announces the kill and schedules the
 * removal. Subclasses supply the attack and wake-up behaviour through the virtual methods.
 */
#include "game/gameplay/enemy/BaseEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameSound.h"
#include "game/common/VibrateUtil.h"
#include "game/common/pool/FxHitProvider.h"
#include "game/controllers/AudioController.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/common/GraySkin.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void BaseEnemy::OnEnable() {
    if (!healthController) healthController = GetComponent<HealthController>();
    if (HealthController* hc = healthController.Get()) {
        // The listener captures this, so it is tied to the enabled period.
        OwnWhileEnabled(hc->OnTakeDamage.AddListener([this](engine::Vec3 p, engine::Vec3 f, int h, std::string_view e) {
                OnHealthChanged(p, f, h, e);
            }));
    }
    // Attack permission follows the wake flag, so enabling a sleeping enemy leaves attacks off.
    SetCanAttack(IsWakeUp);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerDied, &BaseEnemy::OnPlayerDied);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerRevive, &BaseEnemy::OnPlayerRevive);
}

void BaseEnemy::OnDisable() {
    isPlayerInAreaAttack = false;
    SetCanAttack(false);
}

void BaseEnemy::OnHealthChanged(engine::Vec3 hitPoint, engine::Vec3 hitForce, int currentHealth,
                                std::string_view enemy) {
    if (currentHealth <= 0)
        Death(hitPoint, hitForce, enemy);
    else
        GetHit(hitPoint, hitForce);
    // Sound and vibration accompany the killing blow too, not just hits that are survived.
    AudioController::PlaySound(GameSound::EnemyGetHit);
    VibrateUtil::VibrateLightImpact();
}

void BaseEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    if (ControllerTimeScale* ts = ControllerTimeScale::Instance())
        ts->SetTimeScale(DEATH_TIME_SCALE, DEATH_TIME_SCALE_DURATION);
    if (GraySkin* gray = graySkin.Get()) gray->SetGrayMaterial();
    // Set before the steps below, so a further call to Death returns at the top and listeners
    // already see the enemy as dead.
    isDied = true;
    // Disabling also leads to OnDisable, which clears the player-in-area flag and stops attacks.
    SetEnabled(false);

    // The living body, its collider and the animator must let go before the ragdoll starts, or
    // they would compete with the bones' own physics.
    if (engine::Rigidbody* body = rigidbody.Get()) body->SetIsKinematic(true);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    if (EnemyAnimController* anim = animController.Get()) anim->SetEnabled(false);

    if (RagdollController* ragdoll = ragdollController.Get()) {
        ragdoll->SetRagdollActive(true);
        // A health report passes a unit direction, which becomes a force of 20. A zero direction
        // adds no impulse, and the body just drops.
        ragdoll->GetHit(hitPoint, direction * RAGDOLL_HIT_FORCE);
    }

    if (FxHitProvider* pool = FxHitProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            fx->transform()->SetPosition({hitPoint.x, hitPoint.y + HIT_EFFECT_LIFT, HIT_EFFECT_DEPTH});
            fx->SetActive(true);
        }
    }

    if (s_deathObserver) s_deathObserver(gameObject()->name, enemy);
    EventDispatcherExtension::PostEvent(this, EventID::EnemyDead);
    OnDeath.Invoke();

    // The callback runs seconds later, so it holds a Ref and does nothing if the object is gone by
    // then.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::GameObject* bone = rootBone.Get();
    auto remove = [self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    };
    if (bone) {
        // The body lies for 3 s, then shrinks over 0.25 s, so the object is switched off after
        // 3.25 s of tween time.
        engine::Tweens::Scale(bone->transform(), 0.0f, SHRINK_DURATION)
            .SetDelay(SHRINK_DELAY)
            .SetEase(engine::Ease::InBack)
            .OnComplete(remove);
    } else {
        // Nothing to shrink: keep the same timing for the removal.
        engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, SHRINK_DURATION)
            .SetDelay(SHRINK_DELAY)
            .SetTarget(gameObject())
            .OnComplete(remove);
    }
}

}  // namespace game
