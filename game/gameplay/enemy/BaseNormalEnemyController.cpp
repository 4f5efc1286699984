/*
 * Turns collisions into damage and ground tracking for walking enemies. OnCollisionEnter sends
 * hits from the hero or a dumbbell to the health controller, whose listener may call Death before
 * the handler continues. Enter and exit together maintain the grounds list, and its change between
 * empty and non-empty drives the fall animation. Facing is kept apart from the visible turn:
 * SetBodyDirection mirrors the attack cone, and RotateByBodyDirection tweens the object.
 */
#include "game/gameplay/enemy/BaseNormalEnemyController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxBloodProvider.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/AnimationExclamation.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/enemy/normal/MoveEnemy.h"

namespace game {

bool BaseNormalEnemyController::IsGroundTag(const engine::GameObject* go) {
    return go && (go->CompareTag(Tag::Untagged) || go->CompareTag(Tag::WoodBridge) ||
                  go->CompareTag(Tag::Ground) || go->CompareTag(Tag::Box));
}

void BaseNormalEnemyController::Start() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
}

void BaseNormalEnemyController::OnEnable() {
    // The base runs first because it sets up the damage listener and the attack state.
    BaseEnemy::OnEnable();
    if (EnemyAnimController* anim = animController.Get()) anim->SetEnabled(true);
}

void BaseNormalEnemyController::OnDisable() {
    BaseEnemy::OnDisable();
    if (EnemyAnimController* anim = animController.Get()) anim->SetEnabled(false);
}

void BaseNormalEnemyController::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    // The base has the same guard, but returning from it would not stop the lines below from
    // running again.
    if (isDied) return;
    BaseEnemy::Death(hitPoint, direction, enemy);
    if (AnimationExclamation* mark = animationExclamation.Get()) mark->gameObject()->SetActive(false);
    if (MoveEnemy* move = moveEnemy.Get()) move->SetEnabled(false);
}

void BaseNormalEnemyController::SetBodyDirection(Direction direction) {
    // Without this return, setting the same direction twice would mirror the cone away from the
    // body.
    if (direction == bodyDirection) return;
    bodyDirection = direction;
    if (Detect* area = attackArea.Get()) area->direction.x = -area->direction.x;
}

void BaseNormalEnemyController::RotateByBodyDirection() {
    // The two yaws are half a turn apart, one for each way along x.
    const float yaw = bodyDirection == Direction::Right ? 90.0f : 270.0f;
    engine::Tweens::Rotate(transform(), {0, yaw, 0}, TURN_DURATION);
}

void BaseNormalEnemyController::ShowExclamation() {
    AnimationExclamation* mark = animationExclamation.Get();
    // A mark already showing is left to finish; it switches itself off and can then be shown
    // again.
    if (!mark || mark->gameObject()->activeInHierarchy()) return;
    mark->gameObject()->SetActive(true);
}

void BaseNormalEnemyController::OnCollisionEnter(const engine::Collision& collision) {
    if (isDied) return;
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // A collision without contact points falls back to the world origin.
    const engine::Vec2 c2 = collision.contactCount > 0 ? collision.contacts[0].point : engine::Vec2{};
    const engine::Vec3 contact{c2.x, c2.y, 0};
    HealthController* health = healthController.Get();

    if (other->CompareTag(Tag::Player)) {
        const HeroState* hero = other->GetComponentInParent<HeroState>();
        // A hero dropping onto the enemy (not flung at it) or already dead does no harm.
        if (hero && !(hero->IsFall() && !hero->IsMove()) && !hero->IsDeath()) {
            const engine::Vec3 m = hero->MoveDirection();
            if (FxBloodProvider* pool = FxBloodProvider::Instance()) {
                if (engine::GameObject* fx = pool->GetPooledObject()) {
                    fx->transform()->SetPosition(contact);
                    // Turns the effect about z to follow the shot, with 57.29578 converting
                    // radians to degrees: a direction of (0, 1) gives 90.
                    fx->transform()->SetEulerAngles({0, 0, std::atan2(m.y, m.x) * 57.29578f});
                    fx->SetActive(true);
                }
            }
            if (health) health->TakeDamage(contact, m, 1, Method::Player, other);
        }
    } else if (other->CompareTag(Tag::Dumbbell)) {
        const engine::Vec3 from = other->transform()->position();
        // The blow points from the dumbbell's centre to the contact: a dumbbell at (0, 2) touching
        // at (0, 1) pushes along (0, -1).
        engine::Vec3 n{contact.x - from.x, contact.y - from.y, contact.z - from.z};
        const float len = n.Magnitude();
        // A contact at the very centre has no direction, so zero is passed instead of dividing by
        // almost nothing.
        n = len > 0.00001f ? n / len : engine::Vec3{};
        if (health) health->TakeDamage(contact, n, 1, Method::Dumbbell, other);
    }

    // The hit may have killed it; the ground list still follows the contact.
    if (IsGroundTag(other) && collision.collider) {
        grounds.emplace_back(collision.collider);
        // Just the first surface ends a fall; touching a second one while standing must not
        // restart the default animation.
        if (grounds.size() == 1) {
            if (EnemyAnimController* anim = animController.Get()) {
                // Cleared before the cross-fade, since EnemyAnimController::CrossFade does nothing
                // while Fall is set.
                anim->Fall = false;
                anim->CrossFadeDefault();
            }
        }
    }
}

void BaseNormalEnemyController::OnCollisionExit(const engine::Collision& collision) {
    if (!IsGroundTag(collision.gameObject) || !collision.collider) return;
    engine::Collider* left = collision.collider;
    auto it = std::find_if(grounds.begin(), grounds.end(),
                           [left](const engine::Ref<engine::Collider>& g) { return g.Get() == left; });
    if (it == grounds.end()) return;
    // One exit removes one entry, so a collider listed twice needs two exits before it stops
    // counting as ground.
    grounds.erase(it);
    if (!grounds.empty()) return;
    if (EnemyAnimController* anim = animController.Get()) {
        // The order matters here too: with Fall set first, this cross-fade would be ignored. Once
        // set, the flag keeps other cross-fades from interrupting the fall.
        anim->CrossFade(Animation::Enemy::Fall);
        anim->Fall = true;
    }
}

}  // namespace game
