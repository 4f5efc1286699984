/*
 * Supplies the patrol switch, aiming, attack rhythm and weapon handling that the concrete walking
 * enemies build on. Enabling wires the animation controller's events to virtual methods, then lets
 * the subclass hook up its areas. Entering throw range halts the patrol and starts an attack
 * coroutine that only plays clips; the blow itself comes back through the strike event, which
 * calls TakeDamage.
 */
#include "game/gameplay/enemy/normal/NormalEnemy.h"

#include <cmath>

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/tween/Tweens.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/AimBlend.h"
#include "game/gameplay/enemy/normal/HeroTarget.h"
#include "game/gameplay/enemy/normal/MoveEnemy.h"
#include "game/gameplay/objects/ThrownWeapon.h"
#include "kit/helpers/GameHelper.h"

namespace game {

const char* NormalEnemy::IdleAnim() const {
    return Animation::Enemy::Idle_1;
}

void NormalEnemy::OnEnable() {
    BaseNormalEnemyController::OnEnable();
    if (EnemyAnimController* anim = animController.Get()) {
        OwnWhileEnabled(anim->ChangeFaceDirection.AddListener([this] { FlipFace(); }));
        OwnWhileEnabled(anim->ChangeBodyDirection.AddListener([this] { FlipBody(); }));
        OwnWhileEnabled(anim->OnTakeDamage.AddListener([this] { TakeDamage(); }));
    }
    SubscribeAreas();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(true);
}

void NormalEnemy::OnDisable() {
    BaseNormalEnemyController::OnDisable();
    // The patrol is a component of its own, so it has to be switched off here along with this one.
    SetMovable(false);
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(false);
}

// An enemy that does not patrol gets its idle clip for true and false alike. A caller wanting
// another pose must therefore cross-fade after this call, as EnterRange does with its stance.
void NormalEnemy::SetMovable(bool value) {
    if (Patrols()) {
        if (MoveEnemy* move = moveEnemy.Get()) move->SetEnabled(value);
    } else {
        CrossFade(IdleAnim());
    }
}

void NormalEnemy::CrossFade(const char* anim, float transition) {
    if (EnemyAnimController* a = animController.Get()) a->CrossFade(anim, {.transition = transition});
}

void NormalEnemy::SetAreaEnabled(Detect* area, bool on) {
    if (area) area->SetEnabled(on);
}

// Works from the absolute value, so repeating a call changes nothing: x of -0.8 becomes 0.8 for
// Right and stays 0.8 on a second Right.
void NormalEnemy::SetConeSign(Detect* area, Direction d) {
    if (!area) return;
    const float x = std::fabs(area->direction.x);
    area->direction.x = d == Direction::Right ? x : -x;
}

void NormalEnemy::StartDirectionAreas(Direction d) {
    SetConeSign(attackArea.Get(), d);
}

void NormalEnemy::SetStartDirection(Direction d) {
    bodyDirection = d;
    faceDirection = d;
    transform()->SetRotation(engine::Quat::Euler(0, d == Direction::Right ? 90.0f : 270.0f, 0));
    StartDirectionAreas(d);
}

void NormalEnemy::BlendAim(engine::AimIK* ik, engine::Transform* target, float weight, float duration) {
    // The old blend goes first, or two routines could drive the aim at once. On an inactive object
    // it is stopped without a successor.
    StopCoroutine(ikRoutine);
    if (!gameObject()->activeInHierarchy()) return;
    ikRoutine = StartCoroutine(AimBlend::Run(ik, target, weight, duration));
}

void NormalEnemy::EnterThrowRange(engine::RoutineHandle& routine, float aimWeight, float first,
                                  float duration, float recovery) {
    using A = Animation::Enemy;
    engine::GameObject* hero = HeroTarget::Of(attackArea.Get());
    EnterRange(
        hero ? hero->transform() : nullptr, aimWeight, routine,
        [this, first, duration, recovery] {
            return AttackCycle(this, &isPlayerInAreaAttack, A::Throw, A::Idle_1, first, duration, recovery);
        },
        A::Idle_Attack);
}

void NormalEnemy::LeaveRange(engine::RoutineHandle& routine) {
    BlendAim(animIK.Get(), nullptr, 0, timeSetWeightIK);
    StopCoroutine(routine);
    SetMovable(true);
    isPlayerInAreaAttack = false;
}

// Never finishes by itself; whoever holds the handle must stop it. The flag is read through a
// pointer on each round, so inRange has to outlive the routine. Out of range, it looks again every
// recovery seconds.
engine::Routine NormalEnemy::AttackCycle(NormalEnemy* self, const bool* inRange, const char* act,
                                         const char* rest, float first, float duration, float recovery) {
    co_await kit::GameHelper::WaitForSeconds(first);
    while (true) {
        if (*inRange) {
            self->CrossFade(act);
            co_await kit::GameHelper::WaitForSeconds(duration);
            self->CrossFade(rest);
        }
        co_await kit::GameHelper::WaitForSeconds(recovery);
    }
}

engine::GameObject* NormalEnemy::GrowWeapon(const std::string& templateName, float growDuration) {
    engine::Transform* hand = parentWeapon ? parentWeapon->transform() : transform();
    // A spent throw (landed and switched off) comes back to the hand, so steady fights allocate nothing.
    engine::GameObject* go = nullptr;
    for (GrownWeapon& g : grownWeapons_) {
        engine::GameObject* spent = g.go.Get();
        ThrownWeapon* w = spent ? spent->GetComponent<ThrownWeapon>() : nullptr;
        // A weapon is reusable only if it still exists, is switched off, reports itself spent and
        // came from the same template.
        if (!w || spent->activeSelf() || !w->IsDeactivate || g.templateName != templateName) continue;
        w->Rearm(hand);
        spent->transform()->SetPositionAndRotation(hand->position(), hand->rotation());
        spent->SetActive(true);
        go = spent;
        break;
    }
    if (!go) {
        go = engine::Resources::Instantiate(templateName, hand->position(), hand->rotation(), hand);
        if (!go) return nullptr;
        if (go->GetComponent<ThrownWeapon>()) grownWeapons_.push_back({templateName, go});
    }
    // Reused and new weapons both restart from zero scale, so they grow alike; OutBack briefly
    // overshoots full size before settling at 1.
    go->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(go->transform(), 1.0f, growDuration).SetEase(engine::Ease::OutBack);
    return go;
}

}  // namespace game
