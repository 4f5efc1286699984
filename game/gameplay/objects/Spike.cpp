/*
 * Deals timed damage to tagged objects in contact. Collision and trigger callbacks both feed
 * Touch, which remembers the object with its blow direction and tries a hit at once; Update
 * retries for all those remembered, and Untouch forgets them. Hit is the one gate, checking play
 * state and interval, so callers need not.
 */
#include "game/gameplay/objects/Spike.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/objects/ObjectHelper.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void Spike::Awake() {
    touching.reserve(MAX_TOUCHING);
}

void Spike::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &Spike::OnPlayGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EndGame, &Spike::OnEndGame);
}

void Spike::OnDisable() {
    // A re-enabled spike must not go on hurting what touched it before.
    touching.clear();
    if (!kit::EventDispatcher::HasInstance()) return;
}

void Spike::OnPlayGame(const kit::EventParam&) {
    isGamePlay = true;
}
void Spike::OnEndGame(const kit::EventParam&) {
    isGamePlay = false;
}

void Spike::OnCollisionEnter(const engine::Collision& collision) {
    // Without contacts the direction stays zero.
    const engine::Vec2 n = collision.contactCount > 0 ? collision.contacts[0].normal : engine::Vec2{};
    Touch(collision.gameObject, {-n.x, -n.y, 0});
}

void Spike::OnCollisionExit(const engine::Collision& collision) {
    Untouch(collision.gameObject);
}

// A sensor gives no contact normal: the blow points from the spikes to the victim.
void Spike::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    Touch(go, ObjectHelper::Unit(go->transform()->position() - transform()->position()));
}

void Spike::OnTriggerExit(engine::Collider* other) {
    if (other) Untouch(other->gameObject());
}

void Spike::Touch(engine::GameObject* other, engine::Vec3 awayNormal) {
    if (!other || !(other->CompareTag(Tag::Player) || other->CompareTag(Tag::Enemy))) return;
    // Remembered even before play starts, so a victim already resting here is hurt once PlayGame
    // arrives. When the list is full, a newcomer still gets its first hit but no repeats.
    if (touching.size() < MAX_TOUCHING) touching.push_back({other, awayNormal});
    Hit(other, awayNormal);
}

void Spike::Untouch(engine::GameObject* other) {
    std::erase_if(touching, [other](const Touching& t) { return !t.go || t.go.Get() == other; });
}

// Checked every rendered frame: the interval is real time, so slow motion must not stretch it.
void Spike::Update() {
    // The size is read again on each turn, since damage may end a contact and shrink the list.
    for (size_t i = 0; i < touching.size(); ++i)
        if (engine::GameObject* go = touching[i].go.Get()) Hit(go, touching[i].away);
}

void Spike::Hit(engine::GameObject* other, engine::Vec3 awayNormal) {
    if (!isGamePlay) return;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // After a hit at 10.0 s, one at exactly 10.5 s is still refused.
    if (now - lastTimeHit <= HIT_INTERVAL) return;
    lastTimeHit = now;
    engine::Log::Debug("Hit spike");
    if (HealthController* health = ObjectHelper::HealthOf(other))
        health->TakeDamage(transform()->position(), awayNormal, damage, Method::Trap, gameObject());
}

}  // namespace game
