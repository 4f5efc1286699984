/*
 * Drives the bomb thrower through two flags shared by its routines and the animation callback. The
 * attack loop charges the bar, then raises isThrow for each of two throws and waits; TakeDamage,
 * run at the clip's release moment, launches the held bomb, grows the next one and lowers the
 * flag. isAttacking covers the whole volley, and leaving the area waits for it to clear before the
 * loop is stopped. A hit lowers both flags, knocks the figure and the hoverboard back and flies
 * the boss to its next point.
 */
#include "game/gameplay/miniboss/Goblin.h"

#include <algorithm>

#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/miniboss/BombGoblin.h"
#include "kit/helpers/GameHelper.h"

namespace game {

using A = Animation::MiniBoss;
using kit::GameHelper;

engine::Transform* Goblin::Figure() const {
    engine::GameObject* f = modelGoblin.Get();
    return f ? f->transform() : nullptr;
}

void Goblin::OnEnable() {
    MiniBossFight::OnEnable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(true);
}

// Both flags are cleared because a leftover isAttacking would make OnEnterArea return before it
// starts an attack.
void Goblin::OnDisable() {
    MiniBossFight::OnDisable();
    if (engine::AimIK* ik = animIK.Get()) ik->SetEnabled(false);
    isAttacking = false;
    isThrow = false;
}

void Goblin::OnEnterArea() {
    engine::GameObject* hero = Hero();
    StartBlend(AIM_WEIGHT, hero ? hero->transform() : nullptr);
    isPlayerInAreaAttack = true;
    // A volley in progress is not restarted, since RestartAttack would abandon it between its
    // throws.
    if (isAttacking) return;
    Fade(A::Idle);
    RestartAttack();
}

void Goblin::OnLeaveArea() {
    StartBlend(0, nullptr);
    isPlayerInAreaAttack = false;
    StopCoroutine(endAttackRoutine_);
    endAttackRoutine_ = StartCoroutine(EndAttack());
}

// Lets a volley finish after the hero has left. If the bar is only charging, isAttacking is false
// and the wait is skipped.
engine::Routine Goblin::EndAttack() {
    while (isAttacking) co_await engine::NextFrame{};
    StopCoroutine(attackRoutine_);
    Fade(A::Look);
}

// The previous blend is stopped first, so two routines never write the weight in the same frame.
void Goblin::StartBlend(float to, engine::Transform* aim) {
    StopCoroutine(ikRoutine_);
    if (!gameObject()->activeInHierarchy()) return;
    ikRoutine_ = StartCoroutine(BlendIK(to, aim));
}

// Starts from the current weight, so an interrupted blend turns round without a jump. From 0 to
// 0.5 over 0.5 seconds, the weight is 0.25 after 0.25 seconds. The component is fetched again
// after each wait because it may be gone by then. Death ends the loop early and the final weight
// is set at once.
engine::Routine Goblin::BlendIK(float to, engine::Transform* aim) {
    engine::AimIK* ik = animIK.Get();
    if (!ik) co_return;
    ik->SetTarget(aim);
    const float from = ik->weight;
    float t = 0;
    while (t < timeSetWeightIK && !isDied) {
        t += engine::Time::deltaTime();
        if (engine::AimIK* live = animIK.Get())
            live->weight = from + (to - from) * std::min(1.0f, t / timeSetWeightIK);
        co_await engine::NextFrame{};
    }
    if (engine::AimIK* live = animIK.Get()) live->weight = to;
}

engine::Routine Goblin::AttackSequence() {
    while (!isDied && isPlayerInAreaAttack) {
        while (ChargeStep()) co_await engine::NextFrame{};
        isAttacking = true;
        for (int i = 0; i < 2; ++i) {
            // Raised before the clip starts, so that the release moment, which lowers it, comes
            // afterwards.
            isThrow = true;
            Fade(A::Attack);
            while (isThrow) co_await engine::NextFrame{};
            co_await GameHelper::WaitForSeconds(THROW_PAUSE);
        }
        // The bar empties only after both throws, and isAttacking holds until it has.
        Fade(A::Look);
        while (DrainStep()) co_await engine::NextFrame{};
        isAttacking = false;
    }
}

// The held bomb is launched before its reference is dropped and a new one takes its place. The new
// bomb hangs under the hand, starts at zero scale and grows to full size in 0.5 seconds, as long
// as THROW_PAUSE. A dead boss grows none.
void Goblin::TakeDamage() {
    if (BombGoblin* b = bomb.Get()) b->Throw(gameObject(), Hero());
    bomb.Reset();
    if (!isDied && !bombTemplate.empty()) {
        engine::Transform* hand = parentBomb ? parentBomb->transform() : transform();
        if (engine::GameObject* go =
                engine::Resources::Instantiate(bombTemplate, hand->position(), hand->rotation(), hand)) {
            go->transform()->SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(go->transform(), 1.0f, REGROW_DURATION).SetEase(engine::Ease::OutBack);
            bomb = go->GetComponent<BombGoblin>();
        }
    }
    // Lowered even when there was no bomb to throw; otherwise the attack loop would wait forever.
    isThrow = false;
}

engine::Routine Goblin::HitReaction(engine::Vec3 direction) {
    isHit = true;
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    isAttacking = false;
    // The hit clip takes over from the throw clip, so the release moment may not come; clearing
    // the flag ends the attack loop's wait for it.
    isThrow = false;
    Fade(A::Hit);

    // Figure and hoverboard fly to the same spot with different easing, while the boss's own
    // transform stays behind until Reanchor.
    const engine::Vec3 to = KnockBackTarget(direction);
    if (engine::GameObject* f = modelGoblin.Get())
        engine::Tweens::Move(f->transform(), to, KNOCK_BACK_DURATION).SetEase(engine::Ease::OutQuart);
    if (engine::GameObject* h = modelHoverboard.Get())
        engine::Tweens::Move(h->transform(), to, KNOCK_BACK_DURATION).SetEase(engine::Ease::Linear);
    co_await GameHelper::WaitForSeconds(KNOCK_BACK_DURATION);
    Fade(A::Look);
    co_await GameHelper::WaitForSeconds(LOOK_PAUSE);

    engine::Transform* figures[2] = {Figure(), modelHoverboard ? modelHoverboard->transform() : nullptr};
    // Brings the boss's transform to where its figure landed, so the flight below starts there and
    // its length is measured from there.
    Reanchor(to, figures, 2);

    if (engine::GameObject* point = NextPoint(); point && speed > 0) {
        const engine::Vec3 dest = point->transform()->position();
        // The wait lasts exactly as long as the move: 16 units at speed 8 take 2 seconds. The
        // speed check above keeps the division valid.
        const engine::WaitForSeconds travel((dest - transform()->position()).Magnitude() / speed);
        engine::Tweens::Move(transform(), dest, travel.Seconds()).SetEase(engine::Ease::OutCubic);
        co_await travel;
    }
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    isHit = false;
}

void Goblin::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    // The base has the same check, but its return would not stop the lines after the call, and a
    // second death would release the bombs again.
    if (isDied) return;
    // Stopping the reaction routine does not stop the moves it has started, so they are ended here
    // and the dead boss does not glide on.
    if (modelGoblin) engine::Tweens::Kill(modelGoblin->transform());
    if (modelHoverboard) engine::Tweens::Kill(modelHoverboard->transform());
    engine::Tweens::Kill(transform());
    MiniBossFight::Death(hitPoint, direction, enemy);
    if (BombGoblin* b = bomb2.Get()) b->Release(direction);
    if (BombGoblin* b = bomb.Get()) b->Release(direction);
}

}  // namespace game
