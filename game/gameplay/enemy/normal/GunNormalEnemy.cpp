#include "game/gameplay/enemy/normal/GunNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

void GunNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(true);
    SetMovable(isMovable);
}

void GunNormalEnemy::OnDisable() {
    NormalEnemy::OnDisable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(false);
}

void GunNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            BlendAim(animIK.Get(), HeroTarget::BodyCenter(attackArea.Get()), AIM_WEIGHT, timeSetWeightIK);
            SetMovable(false);
            isPlayerInAreaAttack = true;
            StopCoroutine(attackRoutine_);
            attackRoutine_ = StartCoroutine(GunSequence(this, &isPlayerInAreaAttack));
            CrossFade(A::ShootIdle);
            ShowExclamation();
        },
        [this] {
            BlendAim(animIK.Get(), nullptr, 0, timeSetWeightIK);
            StopCoroutine(attackRoutine_);
            SetMovable(true);
            isPlayerInAreaAttack = false;
        });
}

engine::Routine GunNormalEnemy::GunSequence(NormalEnemy* self, const bool* inRange) {
    co_await GameHelper::WaitForSeconds(FIRST_SHOT_DELAY);
    while (true) {
        if (*inRange) {
            if (EnemyAnimController* a = self->animController.Get()) a->CrossFade(A::Shoot);
            co_await GameHelper::WaitForSeconds(SHOT_DURATION);
            if (EnemyAnimController* a = self->animController.Get()) a->CrossFade(A::ShootIdle);
        }
        co_await GameHelper::WaitForSeconds(SHOT_RECOVERY);
    }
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
