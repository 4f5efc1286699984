/*
 * Runs the beam boss's attack: entering the area starts a loop that fills the bar, plays the clip,
 * shows the beam's impact and drains the bar again. The loop itself hurts nobody. Damage comes
 * from TakeDamage, which the base class runs when the animation controller reports the clip's
 * strike moment, so effect and damage are decided separately.
 */
#include "game/gameplay/miniboss/Docter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/Detect.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::MiniBoss;
using kit::GameHelper;

engine::Transform* Docter::Figure() const {
    engine::GameObject* f = modelVenom.Get();
    return f ? f->transform() : nullptr;
}

void Docter::OnEnterArea() {
    StopCoroutine(ikRoutine_);
    isPlayerInAreaAttack = true;
    Fade(A::Idle);
    RestartAttack();
}

void Docter::OnLeaveArea() {
    StopCoroutine(ikRoutine_);
    StopCoroutine(attackRoutine_);
    isPlayerInAreaAttack = false;
    // A beam already fired keeps its flag and its clip until the next cycle clears them.
    if (!isAttacking) Fade(A::Look);
}

engine::Routine Docter::AttackSequence() {
    while (!isDied && isPlayerInAreaAttack) {
        while (ChargeStep()) co_await engine::NextFrame{};
        // Stays set through the drain and the pause, so OnLeaveArea can tell a fired beam from a
        // bar that is still charging.
        isAttacking = true;
        Fade(A::Attack);
        ShowBeam();
        while (DrainStep()) co_await engine::NextFrame{};
        co_await GameHelper::WaitForSeconds(PAUSE);
        Fade(A::Look);
        isAttacking = false;
    }
}

// The ray only finds where to put the impact effect. When it meets nothing within BEAM_LENGTH, no
// effect is played.
void Docter::ShowBeam() {
    const bool right = bodyDirection == Direction::Right;
    const engine::Vec3 from = body ? body->transform()->position() : transform()->position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from.XY(), {right ? 1.0f : -1.0f, 0}, hit, BEAM_LENGTH, layerMask)) return;
    engine::ParticleSystem* fx = fxHit.Get();
    if (!fx) return;
    // Pulled back toward the boss, out of the surface: a hit at x 5 puts the effect at 4.9 facing
    // right and at 5.1 facing left.
    const engine::Vec3 at{hit.point.x + (right ? -FX_BACK_OFF : FX_BACK_OFF), hit.point.y, from.z};
    fx->transform()->SetPosition(at);
    fx->transform()->SetLocalEulerAngles({0, right ? 175.0f : 185.0f, 0});
    fx->Play();
}

// With the model at height 2, heroes between 0.75 and 3.77 are inside; exactly 0.75 is not.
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
    return JumpHitReaction(direction);
}

}  // namespace game
