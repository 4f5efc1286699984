/*
 * Drives a coin through one pooled life: burst, wait, flight, payment. OnEnable restores the state
 * that the previous life changed and picks the target, then FixedUpdate counts down waitTime and
 * switches the coin from physics to direct movement. Collect deactivates the coin and credits it.
 * isMove separates the two phases, and a revive only renews the target, leaving the phase as it
 * is.
 */
#include "game/gameplay/Money.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameSound.h"
#include "game/common/pool/FxMoneyProvider.h"
#include "game/controllers/AudioController.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/data/SystemData.h"
#include "kit/events/EventDispatcher.h"
#include "kit/helpers/Saturating.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

namespace {

// Draws points in a cube until one falls inside the unit ball, because scaling the cube's corner
// points too would favour the diagonals. A point almost at the centre gives a zero vector instead
// of a division by nearly nothing.
engine::Vec3 RandomDirection() {
    engine::Vec3 p;
    do {
        p = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
             engine::Random::Range(-1.0f, 1.0f)};
    } while (p.SqrMagnitude() > 1.0f);
    const float len = p.Magnitude();
    return len > 0.00001f ? p / len : engine::Vec3{};
}

}  // namespace

void Money::AimAtHero() {
    // Cleared first, so without a hero the target stays empty and the coin cannot fly to a stale
    // object.
    target.Reset();
    PlayerController* hero = PlayerController::Instance();
    if (!hero) return;
    const auto* state = dynamic_cast<const HeroState*>(hero);
    engine::Transform* centre = state ? state->BodyCenter() : nullptr;
    target = centre ? centre->gameObject() : hero->gameObject();
}

void Money::OnEnable() {
    isMove = false;
    AimAtHero();
    waitTime = WAIT_TIME;
    if (engine::Collider* c = col.Get()) c->SetEnabled(true);
    if (engine::Rigidbody* rb = rigidbody.Get()) {
        rb->SetUseGravity(true);
        // The last flight left the body kinematic, and it must be dynamic again before the impulse
        // below can move it.
        rb->SetIsKinematic(false);
        const engine::Vec3 d = RandomDirection() * BURST_IMPULSE;
        // Depth is dropped, so the push varies in strength: direction (0.6, 0, 0.8) gives an
        // impulse of (24, 0).
        rb->AddForce({d.x, d.y}, engine::ForceMode::Impulse);
    }
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::LevelLoadDone, &Money::OnLevelLoadDone);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayerRevive, &Money::OnPlayerRevive);
}


void Money::OnLevelLoadDone(const kit::EventParam&) {
    // Coins left over from before the load vanish without being paid.
    gameObject()->SetActive(false);
}

void Money::FixedUpdate() {
    engine::GameObject* goal = target.Get();
    // Covers both the wait and a flight that has lost its target; in the second case the coin
    // hangs still until a revive aims it again.
    if (!isMove || !goal) {
        waitTime -= engine::Time::fixedDeltaTime;
        if (waitTime <= 0 && !isMove) {
            isMove = true;
            if (engine::Rigidbody* rb = rigidbody.Get()) {
                rb->SetUseGravity(false);
                rb->SetIsKinematic(true);
            }
            // With the collider off, the flight is not stopped by anything between the coin and
            // the hero.
            if (engine::Collider* c = col.Get()) c->SetEnabled(false);
        }
        return;
    }
    engine::Transform* t = transform();
    const engine::Vec3 to = goal->transform()->position();
    const engine::Vec3 from = t->position();
    const engine::Vec3 delta = to - from;
    const float dist = delta.Magnitude();
    const float step = speed * engine::Time::fixedDeltaTime;
    // At speed 12 and a fixed step of 0.02 s the coin moves 0.24 units. A remaining 0.2 lands
    // exactly on the goal, which prevents overshooting and also keeps a zero distance out of the
    // division.
    t->SetPosition(dist <= step ? to : from + delta * (step / dist));
    if (engine::Vec3::Distance(t->position(), to) < 0.001f) Collect();
}

void Money::Collect() {
    isMove = false;
    engine::GameObject* centre = target.Get();
    gameObject()->SetActive(false);
    if (FxMoneyProvider* pool = FxMoneyProvider::Instance()) {
        // The effect is optional: with an empty pool or a vanished target the coin is still
        // credited below.
        if (engine::GameObject* fx = pool->GetPooledObject(); fx && centre) {
            fx->transform()->SetParent(centre->transform(), false);
            fx->transform()->SetPosition(centre->transform()->position());
            fx->SetActive(true);
            if (auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
        }
    }
    kit::SystemData::SetMoney(kit::SaturatingAdd(kit::SystemData::Money(), 1));
    GameAnalytics::LogEarnVirtualCurrency("gameplay", 1);
    AudioController::PlaySound(GameSound::CollectMoney);
}

}  // namespace game
