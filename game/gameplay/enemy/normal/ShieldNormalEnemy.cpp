/*
 * Runs an enemy that only blocks. The hero entering the attack area stops the patrol and brings up
 * the shield stance; leaving resumes it. Body collisions are split by side between the shield and
 * the normal enemy handling, and the shield calls back to play the block reaction.
 */
#include "game/gameplay/enemy/normal/ShieldNormalEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/common/Animation.h"
#include "game/common/Tag.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/Shield.h"

namespace game {

using A = Animation::Enemy;

void ShieldNormalEnemy::OnEnable() {
    NormalEnemy::OnEnable();
    SetMovable(isMovable);
}

void ShieldNormalEnemy::OnCollisionEnter(const engine::Collision& collision) {
    Shield* s = shield.Get();
    engine::GameObject* other = collision.gameObject;
    if (!isDied && s && other && other->CompareTag(Tag::Player)) {
        // Judged by the hero's centre: contact points lie on the body's face either way.
        const engine::Vec3 from = other->transform()->position();
        if (s->Covers(from)) {
            const engine::Vec2 p = collision.contactCount > 0 ? collision.contacts[0].point : from.XY();
            s->Bounce(other, {p.x, p.y, 0});
            // The base handling is skipped even when Bounce ignores the touch because of its
            // interval, so the carrier stays unhurt.
            return;
        }
    }
    NormalEnemy::OnCollisionEnter(collision);
}

void ShieldNormalEnemy::SubscribeAreas() {
    Watch(
        attackArea.Get(),
        [this] {
            // Must come before the stance: for an enemy that does not patrol this plays the idle
            // clip, which would otherwise replace ShieldIdle.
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
    // Goes to the controller directly because the CrossFade helper takes no playback speed.
    if (EnemyAnimController* a = animController.Get()) a->CrossFade(A::BackHit, {.speed = BACK_HIT_SPEED});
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
