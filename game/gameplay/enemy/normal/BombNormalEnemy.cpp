/*
 * Runs an enemy that throws bombs at the hero's body centre, starting from its hip bone or,
 * without one, from its own position. The attack area starts and ends the throw cycle held in
 * attackRoutine_; TakeDamage makes the throw and starts Rearm, which grows the next bomb after a
 * delay. Death lets go of a bomb still in hand.
 */
#include "game/gameplay/enemy/normal/BombNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "game/gameplay/objects/Bomb.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

void BombNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    SetMovable(isMovable);
}

void BombNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            EnterThrowRange(attackRoutine_, AIM_WEIGHT, FIRST_THROW_DELAY, THROW_DURATION, THROW_RECOVERY);
        },
        [this] { LeaveRange(attackRoutine_); });
}

void BombNormalEnemy::TakeDamage() {
    if (!isPlayerInAreaAttack) return;
    engine::Transform* centre = HeroTarget::BodyCenter(attackArea.Get());
    if (Bomb* bomb = weapon.Get(); bomb && centre) {
        bomb->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
        const engine::Vec3 from = hipBone ? hipBone->transform()->position() : transform()->position();
        bomb->Throw(from, centre->position());
    }
    // Emptied so that Death can't release a bomb already in the air.
    weapon.Reset();
    StartCoroutine(Rearm());
}

engine::Routine BombNormalEnemy::Rearm() {
    co_await GameHelper::WaitForSeconds(REARM_DELAY);
    // Ends here if the enemy died during the wait.
    if (isDied || weaponTemplate.empty()) co_return;
    if (engine::GameObject* go = GrowWeapon(weaponTemplate, REARM_GROW)) weapon = go->GetComponent<Bomb>();
}

void BombNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Bomb* bomb = weapon.Get()) bomb->Release(direction);
}

}  // namespace game
