/*
 * Runs an enemy that aims at the hero's body centre and shoots while he is in the attack area.
 * Entering the area starts GunSequence through the base class and leaving it ends the cycle;
 * TakeDamage is the shot this enemy fires. GunSequence and FireAt are static, so
 * GunSwordNormalEnemy shares them with its own flag and gun.
 */
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

void GunNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    SetMovable(isMovable);
}

void GunNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            EnterRange(
                HeroTarget::BodyCenter(attackArea.Get()), AIM_WEIGHT, attackRoutine_,
                [this] { return GunSequence(this, &isPlayerInAreaAttack); }, A::ShootIdle);
        },
        [this] { LeaveRange(attackRoutine_); });
}

// Takes the flag by pointer so the running cycle can see it change; the flag must outlive the
// routine, as a member of `self` does.
engine::Routine GunNormalEnemy::GunSequence(NormalEnemy* self, const bool* inRange) {
    return AttackCycle(self, inRange, A::Shoot, A::ShootIdle, FIRST_SHOT_DELAY, SHOT_DURATION, SHOT_RECOVERY);
}

void GunNormalEnemy::FireAt(Gun* g, const Detect* area) {
    engine::Transform* centre = HeroTarget::BodyCenter(area);
    if (!g || !centre) return;
    g->Fire(HeroTarget::UnitTowards(g->transform()->position(), centre->position()));
}

void GunNormalEnemy::TakeDamage() {
    if (isPlayerInAreaAttack) FireAt(gun.Get(), attackArea.Get());
}

void GunNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Gun* g = gun.Get()) g->Release(direction);
}

}  // namespace game
