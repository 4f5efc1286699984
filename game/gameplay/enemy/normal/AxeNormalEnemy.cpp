/*
 * Runs an enemy that throws its held axe at the hero while he is in the attack area, and that can
 * start out inside a crate. Entering the area hands the throw timings to the base class;
 * TakeDamage is the blow this enemy deals, and it sends the axe off and starts Rearm for the next
 * one. While the crate lasts, its own routine switches the attack area on and off, until
 * BreakWoodenCrate ends it.
 */
#include "game/gameplay/enemy/normal/AxeNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "game/gameplay/objects/Axe.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

void AxeNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    if (!isInWoodenCrate) {
        SetMovable(isMovable);
    } else {
        // Ends a loop left from an earlier enable, so that two of them can't toggle the same area.
        StopCoroutine(crateRoutine_);
        crateRoutine_ = StartCoroutine(ActionSequenceInWoodenCrate());
        SetMovable(false);
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    }
}

void AxeNormalEnemy::OnDisable() {
    NormalEnemy::OnDisable();
    StopCoroutine(crateRoutine_);
}

void AxeNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(), [this] { OnEnterAttack(); }, [this] { OnLeaveAttack(); });
}

void AxeNormalEnemy::SetCanAttack(bool value) {
    SetAreaEnabled(attackArea.Get(), value);
}

void AxeNormalEnemy::OnEnterAttack() {
    EnterThrowRange(attackRoutine_, AIM_WEIGHT, FIRST_THROW_DELAY, THROW_DURATION, THROW_RECOVERY);
}

void AxeNormalEnemy::OnLeaveAttack() {
    LeaveRange(attackRoutine_);
}

void AxeNormalEnemy::TakeDamage() {
    if (!isPlayerInAreaAttack) return;
    engine::Transform* centre = HeroTarget::BodyCenter(attackArea.Get());
    // Without a hero to aim at, the axe stays in hand and no Rearm starts.
    if (!centre) return;
    const engine::Vec3 from = hipBone ? hipBone->transform()->position() : transform()->position();
    ThrowAxe(from, centre->position());
}

void AxeNormalEnemy::ThrowAxe(engine::Vec3 throwPos, engine::Vec3 targetPos) {
    if (Axe* axe = weapon.Get()) {
        axe->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
        axe->Throw(throwPos, targetPos);
        // Lets go of the thrown axe, so that Death can't release one already in flight.
        weapon.Reset();
    }
    StartCoroutine(Rearm());
}

engine::Routine AxeNormalEnemy::Rearm() {
    co_await GameHelper::WaitForSeconds(REARM_DELAY);
    // Death may come during the wait; a dead enemy grows no axe.
    if (isDied || weaponTemplate.empty()) co_return;
    if (engine::GameObject* go = GrowWeapon(weaponTemplate, REARM_GROW)) weapon = go->GetComponent<Axe>();
}

void AxeNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Axe* axe = weapon.Get()) axe->Release(direction);
}

// Stands up at 1 s, sits down at 3 s and stands up again at 8 s. The attack area is switched on
// for the standing spell alone, and just when IsWakeUp is set at that moment.
engine::Routine AxeNormalEnemy::ActionSequenceInWoodenCrate() {
    while (true) {
        co_await GameHelper::WaitForSeconds(1);
        CrossFade(A::StandUp);
        if (IsWakeUp) SetCanAttack(true);
        co_await GameHelper::WaitForSeconds(2);
        SetCanAttack(false);
        CrossFade(A::SitDown);
        co_await GameHelper::WaitForSeconds(4);
    }
}

void AxeNormalEnemy::BreakWoodenCrate() {
    // Cleared first, because Patrols() answers false while it is set, whatever isMovable says.
    isInWoodenCrate = false;
    SetMovable(isMovable);
    SetCanAttack(true);
    if (engine::Rigidbody* body = rigidbody.Get()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    }
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    // Left running, the loop would sit the enemy down again and switch off the area enabled above.
    StopCoroutine(crateRoutine_);
}

}  // namespace game
