/*
 * Drives a sword fighter through three nested areas. Entering the feel area switches on the detect
 * area, entering that switches on the attack area, and leaving an outer one shuts those inside it.
 * The attack area starts a swing loop that only plays clips; damage is dealt in TakeDamage, when
 * the clip's strike event fires.
 */
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"

#include "engine/core/GameObject.h"
#include "game/common/Animation.h"
#include "game/common/GameSound.h"
#include "game/common/Method.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;

void SwordNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    SetMovable(isMovable);
}

void SwordNormalEnemy::SubscribeAreas() {
    Watch(
        feelArea.Get(), [this] { OnEnterFeel(); }, [this] { OnLeaveFeel(); });
    Watch(
        detectArea.Get(), [this] { OnEnterDetect(); }, [this] { OnLeaveDetect(); });
    Watch(
        attackArea.Get(), [this] { OnEnterAttack(); }, [this] { OnLeaveAttack(); });
}

void SwordNormalEnemy::SetCanAttack(bool value) {
    // Only the outermost area is switched here, since the inner two are switched on by the enter
    // handlers.
    SetAreaEnabled(feelArea.Get(), value);
}

void SwordNormalEnemy::FlipFace() {
    NormalEnemy::FlipFace();
    if (Detect* area = detectArea.Get()) area->direction.x = -area->direction.x;
}

void SwordNormalEnemy::StartDirectionAreas(Direction d) {
    SetConeSign(attackArea.Get(), d);
    SetConeSign(detectArea.Get(), d);
}

void SwordNormalEnemy::OnEnterFeel() {
    SetMovable(false);
    isPlayerInAreaFeel = true;
    SetAreaEnabled(detectArea.Get(), true);
    CrossFade(A::Idle_Detection);
    ShowExclamation();
}

void SwordNormalEnemy::OnLeaveFeel() {
    // The flags are cleared before the areas go off. Should that raise a leave event,
    // OnLeaveAttack finds the detect flag false and does not play Idle_Attack over the resumed
    // patrol.
    isPlayerInAreaFeel = false;
    isPlayerInAreaDetect = false;
    isPlayerInAreaAttack = false;
    SetAreaEnabled(detectArea.Get(), false);
    SetAreaEnabled(attackArea.Get(), false);
    SetMovable(true);
}

void SwordNormalEnemy::OnEnterDetect() {
    isPlayerInAreaDetect = true;
    SetAreaEnabled(attackArea.Get(), true);
    CrossFade(A::Idle_Attack);
    // The body is brought round to the face's side first, because the rotation is taken from the
    // body direction.
    SetBodyDirection(faceDirection);
    RotateByBodyDirection();
}

void SwordNormalEnemy::OnLeaveDetect() {
    isPlayerInAreaDetect = false;
    isPlayerInAreaAttack = false;
    SetAreaEnabled(attackArea.Get(), false);
    CrossFade(A::Idle_Detection);
}

void SwordNormalEnemy::OnEnterAttack() {
    isPlayerInAreaAttack = true;
    StopCoroutine(attackRoutine_);
    attackRoutine_ = StartCoroutine(AttackSequence());
}

void SwordNormalEnemy::OnLeaveAttack() {
    StopCoroutine(attackRoutine_);
    if (isPlayerInAreaDetect) CrossFade(A::Idle_Attack);
    isPlayerInAreaAttack = false;
}

// The first delay sits inside the loop, so it recurs on every round. Swings start at 1.5 s and
// then every 1.5 + 1 + 1.2 = 3.7 s, at 5.2, 8.9 and so on. A round without the hero in range takes
// 2.7 s.
engine::Routine SwordNormalEnemy::AttackSequence() {
    while (true) {
        co_await kit::GameHelper::WaitForSeconds(FIRST_SWING_DELAY);
        if (isPlayerInAreaAttack) {
            CrossFade(A::Attack_1);
            co_await kit::GameHelper::WaitForSeconds(SWING_DURATION);
            CrossFade(A::Idle_Attack);
        }
        co_await kit::GameHelper::WaitForSeconds(SWING_RECOVERY);
    }
}

void SwordNormalEnemy::TakeDamage() {
    // The strike event comes partway through a clip, so the hero may have left since the swing
    // began.
    if (!isPlayerInAreaAttack) return;
    HealthController* hero = HeroTarget::Health(attackArea.Get());
    if (!hero) return;
    const engine::Vec3 dir{bodyDirection == Direction::Right ? 1.0f : -1.0f, 0, 0};
    hero->TakeDamage(transform()->position(), dir, damage, Method::Sword, gameObject());
    AudioController::PlaySound(GameSound::SwordEnemyHit);
}

}  // namespace game
