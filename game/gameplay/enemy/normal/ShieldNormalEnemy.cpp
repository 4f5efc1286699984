#include "game/gameplay/enemy/normal/ShieldNormalEnemy.h"

#include "game/common/Animation.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/Shield.h"

namespace game {

using A = Animation::Enemy;

void ShieldNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    SetMovable(isMovable);
}

void ShieldNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            SetMovable(false);
            isPlayerInAreaAttack = true;
            CrossFade(A::ShieldIdle);
            ShowExclamation();
        },
        [this] {
            StopCoroutine(sequenceA_);
            StopCoroutine(sequenceB_);
            SetMovable(true);
            isPlayerInAreaAttack = false;
        });
}

void ShieldNormalEnemy::BackHitStart() {
    if (EnemyAnimController* a = animController.Get())
        a->CrossFade(A::BackHit, BACK_HIT_SPEED, 0.1f, 0, 0, 0);
}

void ShieldNormalEnemy::BackHitEnd() {
    CrossFade(A::ShieldIdle);
}

void ShieldNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Shield* s = shield.Get()) s->Release();
}

}  // namespace game
