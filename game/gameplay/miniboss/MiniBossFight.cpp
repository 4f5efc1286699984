/*
 * Turns area, animation, collision and health events into the fight that the bosses share.
 * OnEnable routes the attack area's entry and exit and the strike moment to virtual hooks, which
 * each boss fills in. A hit is counted and starts one reaction, during which isHit blocks turning,
 * touch damage and further reactions. The reaction sweeps a box for the knock-back distance, moves
 * the figure there, re-anchors the boss under it and sends it to the point picked by the hit
 * count. The attack bar is advanced one frame at a time by the bosses' own loops.
 */
#include "game/gameplay/miniboss/MiniBossFight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/common/Animation.h"
#include "game/common/LayerGame.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxBloodProvider.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/helpers/GameHelper.h"

namespace game {

void MiniBossFight::Start() {
    // Points authored under the boss follow its placement in the level, then must stay put while
    // the boss moves between them.
    for (const engine::Ref<engine::GameObject>& p : points) {
        engine::GameObject* point = p.Get();
        if (point && point->transform()->IsChildOf(transform()))
            point->transform()->SetParent(transform()->parent(), true);
    }
}

void MiniBossFight::OnEnable() {
    BaseMiniBoss::OnEnable();
    if (Detect* area = attackArea.Get()) {
        // The lambdas call virtual methods, so a boss changes what entry, exit and strike do by
        // overriding, without listening itself.
        OwnWhileEnabled(area->OnTargetDetected.AddListener([this] { OnEnterArea(); }));
        OwnWhileEnabled(area->OnTargetNotDetected.AddListener([this] { OnLeaveArea(); }));
    }
    if (EnemyAnimController* anim = animController.Get()) {
        OwnWhileEnabled(anim->OnTakeDamage.AddListener([this] { TakeDamage(); }));
    }
}

void MiniBossFight::Fade(const char* clip) {
    if (EnemyAnimController* anim = animController.Get()) anim->CrossFade(clip);
}

// The old loop must stop first: two loops would both add to the bar and fill it at double speed.
void MiniBossFight::RestartAttack() {
    StopCoroutine(attackRoutine_);
    attackRoutine_ = StartCoroutine(AttackSequence());
}

void MiniBossFight::GetHit(engine::Vec3 hitPoint, engine::Vec3 direction) {
    BaseMiniBoss::GetHit(hitPoint, direction);
    // Counted before the reaction starts because NextPoint reads it later: the first hit leads to
    // points[0]. A second hit during the knock-back makes it 2, and the same reaction then goes to
    // points[1].
    ++countHit;
    // A hit landing during a reaction only counts: the running reaction goes on.
    if (isHit || isDied) return;
    hitRoutine_ = StartCoroutine(HitReaction(direction));
}

void MiniBossFight::OnHealthChanged(engine::Vec3 hitPoint, engine::Vec3 hitForce, int currentHealth,
                                    std::string_view enemy) {
    BaseMiniBoss::OnHealthChanged(hitPoint, hitForce, currentHealth, enemy);
    engine::Image* bar = hpBar.Get();
    const HealthController* hc = healthController.Get();
    if (!bar || !hc || hc->maxHealth <= 0) return;
    // The casts avoid integer division: 30 of 100 gives 0.3, where whole numbers would give 0.
    const float to = static_cast<float>(currentHealth) / static_cast<float>(hc->maxHealth);
    engine::Tweens::FillAmount(
        bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, to,
        HP_BAR_DURATION)
        .SetEase(engine::Ease::Linear);
}

void MiniBossFight::Death(engine::Vec3 hitPoint, engine::Vec3 direction, std::string_view enemy) {
    // A second death has no effect.
    if (isDied) return;
    StopCoroutine(hitRoutine_);
    BaseMiniBoss::Death(hitPoint, direction, enemy);
    if (Detect* area = attackArea.Get()) area->SetEnabled(false);
    if (engine::GameObject* c = canvas.Get()) c->SetActive(false);
}

engine::GameObject* MiniBossFight::Hero() const {
    if (const Detect* area = attackArea.Get(); area && area->target) return area->target.Get();
    if (PlayerController* hero = PlayerController::Instance()) return hero->gameObject();
    return nullptr;
}

const HeroState* MiniBossFight::HeroStateOf(engine::GameObject* hero) const {
    return hero ? hero->GetComponentInParent<HeroState>() : nullptr;
}

void MiniBossFight::LookPlayer() {
    if (isDied || isHit) return;
    engine::GameObject* hero = Hero();
    const HeroState* state = HeroStateOf(hero);
    engine::Transform* figure = Figure();
    // A missing hero gives a null state, so this test also covers the use of `hero` below. A hero
    // who is not moving does not make the boss turn.
    if (!state || !state->IsMove() || !figure) return;
    // With the figure at x 5 facing right and the hero at x 2, dx is -3 and the boss turns left.
    // At exactly 0 it keeps its side.
    const float dx = hero->transform()->position().x - figure->position().x;
    const bool flip =
        (dx > 0 && bodyDirection == Direction::Left) || (dx < 0 && bodyDirection == Direction::Right);
    if (!flip) return;
    bodyDirection = bodyDirection == Direction::Left ? Direction::Right : Direction::Left;
    // A turn still running is ended, so two tweens never pull the model toward opposite angles.
    if (taskRotation.IsActive()) taskRotation.Kill();
    if (engine::GameObject* m = model.Get()) {
        const engine::Vec3 to = bodyDirection == Direction::Right ? rotationRight : rotationLeft;
        taskRotation = engine::Tweens::Rotate(m->transform(), to, TURN_DURATION, engine::RotateMode::Shortest)
                           .SetEase(engine::Ease::InOutExpo);
    }
    // The area is mirrored at once, while the model takes TURN_DURATION to come round.
    if (Detect* area = attackArea.Get()) area->SetDirection(area->Direction() * -1.0f);
}

// Here the boss is the one hurt, by a moving hero or by a dumbbell. Touches during a hit reaction
// are ignored.
void MiniBossFight::OnCollisionEnter(const engine::Collision& collision) {
    if (isDied || isHit || !collision.gameObject) return;
    HealthController* hc = healthController.Get();
    if (!hc) return;
    engine::GameObject* other = collision.gameObject;
    // Without a contact point the other object's own position stands in.
    const engine::Vec2 c2 =
        collision.contactCount > 0 ? collision.contacts[0].point : other->transform()->position().XY();
    const engine::Vec3 contact{c2.x, c2.y, 0};
    if (other->CompareTag(Tag::Player)) {
        const HeroState* state = HeroStateOf(other);
        if (!state || !state->IsMove()) return;
        const engine::Vec3 dir = state->MoveDirection();
        if (FxBloodProvider* pool = FxBloodProvider::Instance()) {
            if (engine::GameObject* fx = pool->GetPooledObject()) {
                fx->transform()->SetPosition(contact);
                // Turns the effect along the hero's flight: for direction (0, 1) atan2 gives
                // 1.5708 radians, which the factor converts to 90 degrees.
                fx->transform()->SetRotation(engine::Quat::Euler(0, 0, std::atan2(dir.y, dir.x) * 57.29578f));
                fx->SetActive(true);
            }
        }
        hc->TakeDamage(contact, dir, TOUCH_DAMAGE, Method::Player, other);
    } else if (other->CompareTag(Tag::Dumbbell)) {
        engine::Vec3 d = contact - other->transform()->position();
        const float len = d.Magnitude();
        // When the object's own position stood in for the contact, the difference can have no
        // length; the zero vector then avoids dividing by zero.
        d = len > 0.00001f ? d / len : engine::Vec3{};
        hc->TakeDamage(contact, d, TOUCH_DAMAGE, Method::Dumbbell, other);
    }
}

float MiniBossFight::KnockBackDistance(engine::Vec3 d) const {
    const engine::BoxCollider* box = boxCollider.Get();
    const engine::Vec2 dir = d.XY();
    // A direction without length cannot be swept. The maximum returned here still moves nothing,
    // since KnockBackTarget multiplies it by that same direction.
    if (!box || dir.Magnitude() < 1e-6f) return KNOCK_BACK_MAX;
    const engine::Vec3 scale = transform()->lossyScale();
    // Slightly smaller than the collider, so a floor or wall the boss already touches is less
    // likely to stop the sweep at once: a width of 2 at scale 1 gives a half of 0.95, not 1. The
    // absolute value keeps the size positive under a mirrored scale.
    const engine::Vec2 half{KNOCK_BACK_BOX * box->size().x * std::fabs(scale.x) / 2,
                            KNOCK_BACK_BOX * box->size().y * std::fabs(scale.y) / 2};
    const engine::Vec2 centre = transform()->position().XY() + box->offset();
    // Pieces, enemies and the player do not stop the knock-back; everything on other layers does.
    const int mask = ~(LayerGame::Piece() | LayerGame::Enemy() | LayerGame::Player());
    engine::RaycastHit hit;
    if (engine::Physics::BoxCast(centre, half, transform()->eulerAngles().z, dir, hit, KNOCK_BACK_MAX, mask))
        return hit.distance;
    return KNOCK_BACK_MAX;
}

// Measured from the figure, which is what the reaction moves, and kept at its depth by clearing z.
// A direction of (1, 0, 0) in open space takes a figure from x 4 to x 7.
engine::Vec3 MiniBossFight::KnockBackTarget(engine::Vec3 direction) const {
    engine::Vec3 d = direction;
    d.z = 0;
    const engine::Transform* figure = Figure();
    const engine::Vec3 from = figure ? figure->position() : transform()->position();
    return from + d * KnockBackDistance(d);
}

engine::GameObject* MiniBossFight::NextPoint() const {
    // The first hit gives index 0. With three points, the fourth hit gives index 3 and so no
    // point.
    const int i = countHit - 1;
    if (i < 0 || i >= static_cast<int>(points.size())) return nullptr;
    return points[static_cast<size_t>(i)].Get();
}

// At the default speed of 0.4 an empty bar takes 2.5 seconds to fill. A missing bar counts as
// full, so the caller's loop ends at once instead of hanging.
bool MiniBossFight::ChargeStep() {
    engine::Image* bar = attackBar.Get();
    if (!bar || bar->fillAmount() >= 1 || isDied) return false;
    bar->SetFillAmount(bar->fillAmount() + engine::Time::deltaTime() * speedFillAttackBar);
    return true;
}

// At a rate of 2 a full bar is empty in half a second. A missing bar counts as empty.
bool MiniBossFight::DrainStep() {
    engine::Image* bar = attackBar.Get();
    if (!bar || bar->fillAmount() <= 0 || isDied) return false;
    bar->SetFillAmount(bar->fillAmount() - DRAIN_RATE * engine::Time::deltaTime());
    return true;
}

// During the knock-back only the figures have moved, so the boss's transform has to catch up with
// them. They are detached first because moving a parent would carry them along and double the
// shift. Afterwards they hang under `model`, whichever parent they had before. Null entries are
// skipped, and without a model only the boss itself is moved.
void MiniBossFight::Reanchor(engine::Vec3 at, engine::Transform* const* figures, int count) {
    engine::GameObject* m = model.Get();
    if (!m) {
        transform()->SetPosition(at);
        return;
    }
    engine::Transform* mt = m->transform();
    mt->SetParent(nullptr, true);
    for (int i = 0; i < count; ++i)
        if (figures[i]) figures[i]->SetParent(nullptr, true);
    transform()->SetPosition(at);
    mt->SetPosition(at);
    mt->SetParent(transform(), true);
    for (int i = 0; i < count; ++i)
        if (figures[i]) figures[i]->SetParent(mt, true);
}

// Starts the jump and returns at once; the caller has to wait for the returned time. 12 units at
// speed 8 take 1.5 seconds. With no point or no speed it returns 0 and nothing moves.
float MiniBossFight::JumpToNextPoint() {
    engine::GameObject* point = NextPoint();
    if (!point || speed <= 0) return 0;
    const engine::Vec3 to = point->transform()->position();
    const float duration = (to - transform()->position()).Magnitude() / speed;
    engine::Tweens::Jump(transform(), to, JUMP_HEIGHT, 1, duration).SetEase(engine::Ease::Linear);
    return duration;
}

engine::Routine MiniBossFight::JumpHitReaction(engine::Vec3 direction) {
    using A = Animation::MiniBoss;
    // Raised before anything else, so a hit during the waits below is only counted and LookPlayer
    // leaves the model alone.
    isHit = true;
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    if (Detect* area = attackArea.Get()) area->SetEnabled(false);
    Fade(A::Hit);

    const engine::Vec3 to = KnockBackTarget(direction);
    if (engine::Transform* f = Figure())
        engine::Tweens::Move(f, to, KNOCK_BACK_DURATION).SetEase(engine::Ease::OutQuart);
    co_await kit::GameHelper::WaitForSeconds(KNOCK_BACK_DURATION);
    Fade(A::Idle);
    co_await kit::GameHelper::WaitForSeconds(LOOK_PAUSE);

    // Asked for again after the waits, since the figure may have gone in the meantime.
    engine::Transform* figures[1] = {Figure()};
    Reanchor(to, figures, 1);

    Fade(A::Jump);
    // This starts the jump as well as setting the wait. With no next point the wait is 0 and the
    // reaction runs on to its end, so the collider still comes back.
    const engine::WaitForSeconds travel(JumpToNextPoint());
    co_await travel;

    Fade(A::Look);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    // Cleared before the area is switched on, so an entry that the area then reports finds the
    // reaction over.
    isHit = false;
    // Death has switched the area off, and a dead boss must not get it back.
    if (!isDied)
        if (Detect* area = attackArea.Get()) area->SetEnabled(true);
}

}  // namespace game
