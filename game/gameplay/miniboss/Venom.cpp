/*
 * Runs the close-range blast. Entering the attack area starts a loop that charges the bar, plays
 * the clip and, after a short wind-up, opens a second area for a moment. Damage follows from that
 * second area's detection event, not from the clip's strike moment, so opening and closing it is
 * what times the blast.
 */
#include "game/gameplay/miniboss/Venom.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/common/pool/FxVenomHiyProvider.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/Detect.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::MiniBoss;
using kit::GameHelper;

engine::Transform* Venom::Figure() const {
    engine::GameObject* f = modelVenom.Get();
    return f ? f->transform() : nullptr;
}

void Venom::OnEnable() {
    MiniBossFight::OnEnable();
    if (Detect* area = hitArea.Get()) {
        // Leaving the blast does nothing, so only the entry is listened to.
        OwnWhileEnabled(area->OnTargetDetected.AddListener([this] { OnBlastHit(); }));
        // Kept off outside the blast window; left on, it would report and hurt a hero who merely
        // came close.
        area->SetEnabled(false);
    }
}

void Venom::OnEnterArea() {
    StopCoroutine(ikRoutine_);
    isPlayerInAreaAttack = true;
    Fade(A::Idle);
    RestartAttack();
}

void Venom::OnLeaveArea() {
    StopCoroutine(ikRoutine_);
    StopCoroutine(attackRoutine_);
    isPlayerInAreaAttack = false;
    Fade(A::Look);
}

engine::Routine Venom::AttackSequence() {
    while (!isDied && isPlayerInAreaAttack) {
        while (ChargeStep()) co_await engine::NextFrame{};
        Fade(A::Attack);
        // The clip has already begun, so this wait lines the effect and the open area up with its
        // later part.
        co_await GameHelper::WaitForSeconds(WIND_UP);
        if (engine::ParticleSystem* fx = fxHit.Get()) fx->Play();
        if (Detect* area = hitArea.Get()) area->SetEnabled(true);
        co_await GameHelper::WaitForSeconds(BLAST_WINDOW);
        if (Detect* area = hitArea.Get()) area->SetEnabled(false);
        while (DrainStep()) co_await engine::NextFrame{};
        co_await GameHelper::WaitForSeconds(PAUSE);
        Fade(A::Idle);
    }
}

void Venom::OnBlastHit() {
    Detect* area = hitArea.Get();
    engine::GameObject* target = area ? area->target.Get() : nullptr;
    if (!target) return;
    HealthController* hc = target->GetComponent<HealthController>();
    // Checked before an effect is taken from the pool, so a target without health shows no hit.
    if (!hc) return;
    if (FxVenomHiyProvider* pool = FxVenomHiyProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            const HeroState* state = HeroStateOf(target);
            engine::Transform* centre = state ? state->BodyCenter() : nullptr;
            // Placed on the hero's body centre when there is one, otherwise at the target's own
            // position.
            fx->transform()->SetPosition(centre ? centre->position() : target->transform()->position());
            fx->SetActive(true);
        }
    }
    hc->TakeDamage(target->transform()->position(), {}, BLAST_DAMAGE, Method::MiniBoss, gameObject());
}

engine::Routine Venom::HitReaction(engine::Vec3 direction) {
    return JumpHitReaction(direction);
}

}  // namespace game
