/*
 * Adds walk and turn animations to the walk between points. Arrival sets isTurn and plays the turn
 * clip, and OnWaitStart holds the next point back while that flag is set. The "RoundRotation"
 * message clears it and starts rotating the object to the side its body faces; the departure event
 * then brings the walk clip back.
 */
#include "game/gameplay/enemy/normal/MoveEnemy.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/Animation.h"
#include "game/common/Base/BaseAnimController.h"
#include "game/gameplay/enemy/BaseNormalEnemyController.h"

namespace game {

const char* MoveEnemy::GetAnimWalk() const {
    return Animation::Enemy::Walk;
}
const char* MoveEnemy::GetAnimWalkTurn() const {
    return Animation::Enemy::Walk_Turn;
}

void MoveEnemy::OnEnable() {
    BaseAnimController* anim = animController.Get();
    if (isMove && anim)
        anim->CrossFade(GetAnimWalk(), {.speed = walkSpeed, .transition = durationWalkToTurn});
    MoveComponent::OnEnable();
    OwnWhileEnabled(OnMoveToPointEnd.AddListener([this](int i) { OnArrive(i); }));
    OwnWhileEnabled(OnMoveToPointStart.AddListener([this](int i) { OnDepart(i); }));

    BaseNormalEnemyController* owner = normalEnemy.Get();
    engine::Transform* t = Target();
    // A turn in progress is left alone. Otherwise face and body are each flipped if they look away
    // from the target point; one at the same x counts as left.
    if (isTurn || !owner || !t) return;
    const Direction d = t->position().x - transform()->position().x > 0 ? Direction::Right : Direction::Left;
    if (owner->FaceDirection() != d) owner->FlipFace();
    if (owner->BodyDirection() != d) {
        owner->FlipBody();
        owner->RotateByBodyDirection();
    }
}

void MoveEnemy::OnWaitStart() {
    // The wait time isn't reset while held back, so if the delay has already passed, the enemy
    // leaves on the first fixed step after isTurn clears.
    if (!isTurn) MoveComponent::OnWaitStart();
}

void MoveEnemy::OnArrive(int) {
    isMove = false;
    isTurn = true;
    if (BaseAnimController* anim = animController.Get())
        anim->CrossFade(GetAnimWalkTurn(), {.transition = durationTurnToWalk});
}

void MoveEnemy::OnDepart(int) {
    isMove = true;
    if (BaseAnimController* anim = animController.Get())
        anim->CrossFade(GetAnimWalk(), {.speed = walkSpeed, .transition = durationWalkToTurn});
}

void MoveEnemy::RoundRotation() {
    isTurn = false;
    const BaseNormalEnemyController* owner = normalEnemy.Get();
    // Right means 90 degrees and left 270; without an owner, right is assumed.
    const bool right = !owner || owner->BodyDirection() == Direction::Right;
    targetRotation = engine::Quat::Euler(0, right ? 90.0f : 270.0f, 0);
    // Two turns running at once would both write the rotation.
    StopCoroutine(roundRoutine_);
    roundRoutine_ = StartCoroutine(RoundRotationRoutine());
}

engine::Routine MoveEnemy::RoundRotationRoutine() {
    co_await engine::WaitForFixedUpdate{};
    co_await engine::WaitForFixedUpdate{};
    // Read after two fixed steps, so the blend begins from the rotation the object has by then.
    const engine::Quat start = transform()->localRotation();
    float elapsed = 0;
    while (elapsed < durationRoundRotation) {
        transform()->SetLocalRotation(
            engine::Quat::Slerp(start, targetRotation, elapsed / durationRoundRotation));
        elapsed += engine::Time::fixedDeltaTime;
        co_await engine::WaitForFixedUpdate{};
    }
    // The loop ends before the blend fraction reaches 1, so the exact goal is set here; with a
    // zero duration this is the whole turn.
    transform()->SetLocalRotation(targetRotation);
}

bool MoveEnemy::OnMessage(std::string_view handler, std::string_view) {
    if (handler != "RoundRotation") return false;
    RoundRotation();
    return true;
}

}  // namespace game
