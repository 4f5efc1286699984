#include "game/gameplay/miniboss/Venom.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/common/pool/FxVenomHiyProvider.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::MiniBoss;
using kit::GameHelper;

namespace {
void Fade(EnemyAnimController* anim, const char* clip) {
    if (anim) anim->CrossFade(clip);
}
}  // namespace

engine::Transform* Venom::Figure() const {
    engine::GameObject* f = modelVenom.Get();
    return f ? f->transform() : nullptr;
}

void Venom::OnEnable() {
    MiniBossFight::OnEnable();
    if (Detect* area = attackArea.Get()) {
        ids_[0] = area->OnTargetDetected.AddListener([this] { OnEnterArea(); });
        ids_[1] = area->OnTargetNotDetected.AddListener([this] { OnLeaveArea(); });
        listenedArea_ = area;
    }
    if (Detect* area = hitArea.Get()) {
        // Leaving the blast does nothing, so only the entry is listened to.
        ids_[2] = area->OnTargetDetected.AddListener([this] { OnBlastHit(); });
        listenedHitArea_ = area;
        area->SetEnabled(false);
    }
}

void Venom::OnDisable() {
    MiniBossFight::OnDisable();
    if (Detect* area = listenedArea_.Get()) {
        area->OnTargetDetected.RemoveListener(ids_[0]);
        area->OnTargetNotDetected.RemoveListener(ids_[1]);
    }
    if (Detect* area = listenedHitArea_.Get()) area->OnTargetDetected.RemoveListener(ids_[2]);
    listenedArea_.Reset();
    listenedHitArea_.Reset();
}

void Venom::OnEnterArea() {
    StopCoroutine(ikRoutine_);
    isPlayerInAreaAttack = true;
    Fade(animController.Get(), A::Idle);
    StopCoroutine(attackRoutine_);
    attackRoutine_ = StartCoroutine(AttackSequence());
}

void Venom::OnLeaveArea() {
    StopCoroutine(ikRoutine_);
    StopCoroutine(attackRoutine_);
    isPlayerInAreaAttack = false;
    Fade(animController.Get(), A::Look);
}

engine::Routine Venom::AttackSequence() {
    while (!isDied && isPlayerInAreaAttack) {
        while (ChargeStep()) co_await engine::NextFrame{};
        Fade(animController.Get(), A::Attack);
        co_await GameHelper::WaitForSeconds(WIND_UP);
        if (engine::ParticleSystem* fx = fxHit.Get()) fx->Play();
        if (Detect* area = hitArea.Get()) area->SetEnabled(true);
        co_await GameHelper::WaitForSeconds(BLAST_WINDOW);
        if (Detect* area = hitArea.Get()) area->SetEnabled(false);
        while (DrainStep()) co_await engine::NextFrame{};
        co_await GameHelper::WaitForSeconds(PAUSE);
        Fade(animController.Get(), A::Idle);
    }
}

void Venom::OnBlastHit() {
    Detect* area = hitArea.Get();
    engine::GameObject* target = area ? area->target.Get() : nullptr;
    if (!target) return;
    HealthController* hc = target->GetComponent<HealthController>();
    if (!hc) return;
    if (FxVenomHiyProvider* pool = FxVenomHiyProvider::Instance()) {
        if (engine::GameObject* fx = pool->GetPooledObject()) {
            const HeroState* state = HeroStateOf(target);
            engine::Transform* centre = state ? state->BodyCenter() : nullptr;
            fx->transform()->SetPosition(centre ? centre->position() : target->transform()->position());
            fx->SetActive(true);
        }
    }
    hc->TakeDamage(target->transform()->position(), {}, BLAST_DAMAGE, Method::MiniBoss, gameObject());
}

engine::Routine Venom::HitReaction(engine::Vec3 direction) {
    isHit = true;
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    // Runs the leave handler when the hero was inside, which stops the attack.
    if (Detect* area = attackArea.Get()) area->SetEnabled(false);
    Fade(animController.Get(), A::Hit);

    const engine::Vec3 to = KnockBackTarget(direction);
    if (engine::Transform* f = Figure())
        engine::Tweens::Move(f, to, KNOCK_BACK_DURATION).SetEase(engine::Ease::OutQuart);
    co_await GameHelper::WaitForSeconds(KNOCK_BACK_DURATION);
    Fade(animController.Get(), A::Idle);
    co_await GameHelper::WaitForSeconds(LOOK_PAUSE);

    engine::Transform* figures[1] = {Figure()};
    Reanchor(to, figures, 1);

    Fade(animController.Get(), A::Jump);
    const engine::WaitForSeconds travel(JumpToNextPoint());
    co_await travel;

    Fade(animController.Get(), A::Look);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    isHit = false;
    if (!isDied)
        if (Detect* area = attackArea.Get()) area->SetEnabled(true);
}

void Venom::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    MiniBossFight::Death(hitPoint, direction, enemy);
    if (Detect* area = attackArea.Get()) area->SetEnabled(false);
    if (engine::GameObject* c = canvas.Get()) c->SetActive(false);
}

}  // namespace game
