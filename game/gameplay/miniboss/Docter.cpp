#include "game/gameplay/miniboss/Docter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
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

engine::Transform* Docter::Figure() const {
    engine::GameObject* f = modelVenom.Get();
    return f ? f->transform() : nullptr;
}

void Docter::OnEnable() {
    MiniBossFight::OnEnable();
    if (Detect* area = attackArea.Get()) {
        enterId_ = area->OnTargetDetected.AddListener([this] { OnEnterArea(); });
        leaveId_ = area->OnTargetNotDetected.AddListener([this] { OnLeaveArea(); });
        listenedArea_ = area;
    }
    if (EnemyAnimController* anim = animController.Get()) {
        takeDamageId_ = anim->OnTakeDamage.AddListener([this] { TakeDamage(); });
        listenedAnim_ = anim;
    }
}

void Docter::OnDisable() {
    MiniBossFight::OnDisable();
    if (Detect* area = listenedArea_.Get()) {
        area->OnTargetDetected.RemoveListener(enterId_);
        area->OnTargetNotDetected.RemoveListener(leaveId_);
    }
    if (EnemyAnimController* anim = listenedAnim_.Get()) anim->OnTakeDamage.RemoveListener(takeDamageId_);
    listenedArea_.Reset();
    listenedAnim_.Reset();
}

void Docter::OnEnterArea() {
    StopCoroutine(ikRoutine_);
    isPlayerInAreaAttack = true;
    Fade(animController.Get(), A::Idle);
    StopCoroutine(attackRoutine_);
    attackRoutine_ = StartCoroutine(AttackSequence());
}

void Docter::OnLeaveArea() {
    StopCoroutine(ikRoutine_);
    StopCoroutine(attackRoutine_);
    isPlayerInAreaAttack = false;
    // A beam already fired keeps its flag and its clip until the next cycle clears them.
    if (!isAttacking) Fade(animController.Get(), A::Look);
}

engine::Routine Docter::AttackSequence() {
    while (!isDied && isPlayerInAreaAttack) {
        while (ChargeStep()) co_await engine::NextFrame{};
        isAttacking = true;
        Fade(animController.Get(), A::Attack);
        ShowBeam();
        while (DrainStep()) co_await engine::NextFrame{};
        co_await GameHelper::WaitForSeconds(PAUSE);
        Fade(animController.Get(), A::Look);
        isAttacking = false;
    }
}

void Docter::ShowBeam() {
    const bool right = bodyDirection == Direction::Right;
    const engine::Vec3 from = body ? body->transform()->position() : transform()->position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from.XY(), {right ? 1.0f : -1.0f, 0}, hit, BEAM_LENGTH, layerMask)) return;
    engine::ParticleSystem* fx = fxHit.Get();
    if (!fx) return;
    const engine::Vec3 at{hit.point.x + (right ? -FX_BACK_OFF : FX_BACK_OFF), hit.point.y, from.z};
    fx->transform()->SetPosition(at);
    fx->transform()->SetLocalEulerAngles({0, right ? 175.0f : 185.0f, 0});
    fx->Play();
}

bool Docter::InBeamBand(float heroY) const {
    const float y = model ? model->transform()->position().y : transform()->position().y;
    return heroY > y - BAND_BELOW && heroY < y + BAND_ABOVE;
}

void Docter::TakeDamage() {
    engine::GameObject* hero = Hero();
    if (!hero) return;
    const engine::Vec3 at = hero->transform()->position();
    if (!InBeamBand(at.y)) return;
    if (HealthController* hc = hero->GetComponent<HealthController>())
        hc->TakeDamage(at, {}, BEAM_DAMAGE, Method::MiniBoss, gameObject());
}

engine::Routine Docter::HitReaction(engine::Vec3 direction) {
    isHit = true;
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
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

void Docter::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    MiniBossFight::Death(hitPoint, direction, enemy);
    if (Detect* area = attackArea.Get()) area->SetEnabled(false);
    if (engine::GameObject* c = canvas.Get()) c->SetActive(false);
}

}  // namespace game
