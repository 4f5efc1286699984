/*
 * Casts a ray from the line renderer every frame, draws the beam up to the hit and damages a hero
 * or enemy found there. The beam and its hit effect are placed before the checks that end the
 * update early, so they stay current between burns and after the level has ended. The PlayGame and
 * EndGame events only switch the damage on and off.
 */
#include "game/gameplay/objects/Laser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/objects/ObjectHelper.h"
#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void Laser::OnEnable() {
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::PlayGame, &Laser::OnPlayGame);
    EventDispatcherExtension::ListenWhileEnabled(this, EventID::EndGame, &Laser::OnEndGame);
}


void Laser::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    startPosition = line->transform()->position();
    const engine::Vec3 d = line->transform()->forward();
    // `layerNotMask` names the layers to ignore, hence the inversion: at its default of 0 the ray
    // tests every layer.
    const bool any = engine::Physics::Raycast({startPosition.x, startPosition.y}, d.XY(), hit,
                                              engine::Physics::INFINITY_DISTANCE, ~layerNotMask);
    endPosition =
        any ? engine::Vec3{hit.point.x, hit.point.y, startPosition.z} : startPosition + d * NO_HIT_LENGTH;
    if (engine::GameObject* fx = fxHit.Get()) fx->transform()->SetPosition(endPosition);
    line->SetPositionCount(2);
    line->SetPosition(0, startPosition);
    line->SetPosition(1, endPosition);
    if (!any || !hit.collider || isEndGame) return;

    engine::GameObject* victim = hit.collider->gameObject();
    if (!(victim->CompareTag(Tag::Player) || ObjectHelper::IsEnemyTag(victim))) return;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // One timer serves all victims: with an interval of 2, a burn at 10 seconds blocks the next
    // until 12, even for someone else.
    if (now < lastAttackTime + attackInterval) return;
    if (HealthController* health = ObjectHelper::HealthOf(victim)) {
        health->TakeDamage({hit.point.x, hit.point.y, 0}, {}, DAMAGE, Method::Laser, gameObject());
        // Set only after a burn, so a victim without health does not start the wait.
        lastAttackTime = now;
    }
}

}  // namespace game
