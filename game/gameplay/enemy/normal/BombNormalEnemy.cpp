#include "game/gameplay/enemy/normal/BombNormalEnemy.h"

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/tween/Tweens.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "game/gameplay/objects/Bomb.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::Enemy;
using kit::GameHelper;

void BombNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(true);
    SetMovable(isMovable);
}

void BombNormalEnemy::OnDisable() {
    NormalEnemy::OnDisable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(false);
}

void BombNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            engine::GameObject* hero = HeroTarget::Of(attackArea.Get());
            BlendAim(animIK.Get(), hero ? hero->transform() : nullptr, AIM_WEIGHT, timeSetWeightIK);
            SetMovable(false);
            isPlayerInAreaAttack = true;
            StopCoroutine(attackRoutine_);
            attackRoutine_ = StartCoroutine(AttackSequence());
            CrossFade(A::Idle_Attack);
            ShowExclamation();
        },
        [this] {
            BlendAim(animIK.Get(), nullptr, 0, timeSetWeightIK);
            StopCoroutine(attackRoutine_);
            SetMovable(true);
            isPlayerInAreaAttack = false;
        });
}

engine::Routine BombNormalEnemy::AttackSequence() {
    co_await GameHelper::WaitForSeconds(FIRST_THROW_DELAY);
    while (true) {
        if (isPlayerInAreaAttack) {
            CrossFade(A::Throw);
            co_await GameHelper::WaitForSeconds(THROW_DURATION);
            CrossFade(A::Idle_1);
        }
        co_await GameHelper::WaitForSeconds(THROW_RECOVERY);
    }
}

void BombNormalEnemy::TakeDamage() {
    if (!isPlayerInAreaAttack) return;
    engine::Transform* centre = HeroTarget::BodyCenter(attackArea.Get());
    if (Bomb* bomb = weapon.Get(); bomb && centre) {
        bomb->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
        const engine::Vec3 from = hipBone ? hipBone->transform()->position() : transform()->position();
        bomb->Throw(from, centre->position());
    }
    weapon.Reset();
    StartCoroutine(Rearm());
}

engine::Routine BombNormalEnemy::Rearm() {
    co_await GameHelper::WaitForSeconds(REARM_DELAY);
    if (isDied || weaponTemplate.empty()) co_return;
    engine::Transform* hand = parentWeapon ? parentWeapon->transform() : transform();
    engine::GameObject* go =
        engine::Resources::Instantiate(weaponTemplate, hand->position(), hand->rotation(), hand);
    if (!go) co_return;
    weapon = go->GetComponent<Bomb>();
    go->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(go->transform(), 1.0f, REARM_GROW).SetEase(engine::Ease::OutBack);
}

void BombNormalEnemy::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    if (isDied) return;
    NormalEnemy::Death(hitPoint, direction, enemy);
    if (Bomb* bomb = weapon.Get()) bomb->Release(direction);
}

}  // namespace game
