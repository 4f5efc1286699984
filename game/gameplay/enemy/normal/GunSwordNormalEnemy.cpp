/*
 * Runs an enemy that senses the hero in one area, shoots at him in a second and cuts at him in a
 * third. Each area sets its own flag, and the shooting and sword areas take turns with one routine
 * handle, so starting one attack cycle stops the other. TakeDamage is the blow this enemy deals
 * and picks sword or gun from the flags. The aim solver's weight goes up for shooting and down to
 * 0 for the sword.
 */
#include "game/gameplay/enemy/normal/GunSwordNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

const char* GunSwordNormalEnemy::IdleAnim() const {
    return A::Idle_2;
}

void GunSwordNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    if (engine::AimIK* ik = animIKGun.Get()) ik->SetEnabled(true);
    SetMovable(isMovable);
}

void GunSwordNormalEnemy::OnDisable() {
    NormalEnemy::OnDisable();
    if (engine::AimIK* ik = animIKGun.Get()) ik->SetEnabled(false);
}

void GunSwordNormalEnemy::SetCanAttack(bool value) {
    SetAreaEnabled(feelArea.Get(), value);
    SetAreaEnabled(attackArea.Get(), value);
    SetAreaEnabled(swordArea.Get(), value);
}

// The three cones turn together; one left behind would go on sensing the side the enemy has turned
// away from.
void GunSwordNormalEnemy::StartDirectionAreas(Direction d) {
    SetConeSign(attackArea.Get(), d);
    SetConeSign(feelArea.Get(), d);
    SetConeSign(swordArea.Get(), d);
}

void GunSwordNormalEnemy::SubscribeAreas() {
    Watch(
        feelArea.Get(),
        [this] {
            SetMovable(false);
            isPlayerInAreaFeel = true;
            CrossFade(A::Idle_Detection);
            ShowExclamation();
        },
        [this] {
            SetMovable(true);
            isPlayerInAreaFeel = false;
            CrossFade(A::Idle_Detection);
        });
    Watch(
        attackArea.Get(),
        [this] {
            BlendAim(animIKGun.Get(), HeroTarget::BodyCenter(attackArea.Get()), AIM_WEIGHT, timeSetWeightIK);
            isPlayerInAreaGunAttack = true;
            StopCoroutine(attackRoutine_);
            RotateByBodyDirection();
            CrossFade(A::ShootIdle);
            // Borrows the gunner's shot cycle but gives it this class's own flag, which leaving
            // the area clears.
            attackRoutine_ = StartCoroutine(GunNormalEnemy::GunSequence(this, &isPlayerInAreaGunAttack));
        },
        [this] {
            BlendAim(animIKGun.Get(), nullptr, 0, timeSetWeightIK);
            StopCoroutine(attackRoutine_);
            isPlayerInAreaGunAttack = false;
            // Stays alert while the hero is still sensed in feelArea, and goes back to plain idle
            // otherwise.
            CrossFade(isPlayerInAreaFeel ? A::Idle_Detection : A::Idle_2);
        });
    Watch(
        swordArea.Get(),
        [this] {
            // The goal weight is 0, so the solver's pull fades out for the swing although a target
            // is passed.
            BlendAim(animIKGun.Get(), HeroTarget::BodyCenter(attackArea.Get()), 0, timeSetWeightIK);
            // Set before the routine starts: a first check that found it false would cost a 3 s
            // wait before any swing.
            isPlayerInAreaSwordAttack = true;
            // Ends the shot cycle if that is what the shared handle holds.
            StopCoroutine(attackRoutine_);
            attackRoutine_ = StartCoroutine(SwordSequence());
        },
        [this] {
            BlendAim(animIKGun.Get(), nullptr, 0, timeSetWeightIK);
            StopCoroutine(attackRoutine_);
            isPlayerInAreaSwordAttack = false;
        });
}

// Swings at 0 s, rests from 1 s and swings again at 4 s. The loop has no end of its own; it relies
// on the area's leave handler to stop it.
engine::Routine GunSwordNormalEnemy::SwordSequence() {
    while (true) {
        if (isPlayerInAreaSwordAttack) {
            CrossFade(A::Attack_1, 0);
            co_await GameHelper::WaitForSeconds(SWING_DURATION);
            CrossFade(A::Idle_Attack);
        }
        co_await GameHelper::WaitForSeconds(SWING_RECOVERY);
    }
}

void GunSwordNormalEnemy::TakeDamage() {
    // The sword goes first and returns even when no health is found, so one blow can't both cut
    // and shoot when both flags are set.
    if (isPlayerInAreaSwordAttack) {
        if (HealthController* hero = HeroTarget::Health(attackArea.Get())) {
            // The blow follows the way the body faces, not where the hero stands: (1, 0, 0) for
            // right, otherwise (-1, 0, 0).
            const engine::Vec3 dir{bodyDirection == Direction::Right ? 1.0f : -1.0f, 0, 0};
            hero->TakeDamage(transform()->position(), dir, damage, Method::Sword, gameObject());
        }
        return;
    }
    if (isPlayerInAreaGunAttack) GunNormalEnemy::FireAt(gun.Get(), attackArea.Get());
}

void GunSwordNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Gun* g = gun.Get()) g->Drop();
}

}  // namespace game
