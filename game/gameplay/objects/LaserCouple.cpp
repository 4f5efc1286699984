/*
 * Runs a timed light cycle between two posts and burns what overlaps the beam while it is red.
 * OnEnable fixes the beam's direction and starts in green, Start places the line's ends, and
 * Update advances the state and then calls Burn. SetState applies the lights, line and particles
 * of a state, while the time of the change is kept by its callers. Level events only gate the
 * burning, so the cycle itself goes on.
 */
#include "game/gameplay/objects/LaserCouple.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/objects/ObjectHelper.h"
#include "kit/events/EventDispatcher.h"

namespace game {

void LaserCouple::OnEnable() {
    engine::GameObject* s = startPoint.Get();
    engine::GameObject* e = endPoint.Get();
    if (s && e) {
        const engine::Vec3 d = e->transform()->position() - s->transform()->position();
        // Taken once per enabling and used by Burn for the box's angle. Start sets the line's ends
        // once as well, so the posts are assumed to stay put while the beam is in use.
        direction = {d.x, d.y, 0};
    }
    // Enabling restarts the cycle whatever state it was left in, which also hides the line and
    // stops the particles.
    SetState(LaserState::Green);
    lastTimeChangeState = static_cast<float>(engine::Time::time());
    kit::EventDispatcherExtension::ListenWhileEnabled(this, kit::EventID::PlayGame, &LaserCouple::OnPlayGame);
    kit::EventDispatcherExtension::ListenWhileEnabled(this, kit::EventID::EndGame, &LaserCouple::OnEndGame);
}


void LaserCouple::Start() {
    engine::LineRenderer* line = lineRenderer.Get();
    engine::GameObject* s = startPoint.Get();
    engine::GameObject* e = endPoint.Get();
    if (!line || !s || !e) return;
    line->SetPositionCount(2);
    line->SetPosition(0, s->transform()->position());
    line->SetPosition(1, e->transform()->position());
}

void LaserCouple::SetLights(engine::Color c) {
    engine::Renderer* lights[] = {indicatorLightRight.Get(), indicatorLightLeft.Get()};
    for (engine::Renderer* r : lights) {
        if (r)
            r->SetColor(c);
        else
            engine::Log::Warning("MeshRenderer chưa được gán.");
    }
}

// Does not touch `lastTimeChangeState`. OnEnable and Update set it themselves; a caller that does
// not leaves the new state timed from the previous change.
void LaserCouple::SetState(LaserState newState) {
    state = newState;
    engine::LineRenderer* line = lineRenderer.Get();
    switch (newState) {
        case LaserState::Red:
            SetLights(RED);
            for (auto& p : particleSystems)
                if (engine::ParticleSystem* ps = p.Get()) ps->Play();
            if (line) line->SetEnabled(true);
            // The line is enabled first and widens over the next frames, but Burn does not wait
            // for it to reach full width.
            StartCoroutine(GrowBeam());
            break;
        case LaserState::Yellow:
            SetLights(YELLOW);
            break;
        case LaserState::Green:
            if (line) line->SetEnabled(false);
            SetLights(GREEN);
            for (auto& p : particleSystems)
                if (engine::ParticleSystem* ps = p.Get()) ps->Stop();
            break;
    }
}

engine::Routine LaserCouple::GrowBeam() {
    float t = 0;
    // At 5 per second the beam is full after about 0.2 seconds. The last step may push t past 1,
    // and the clamp keeps the width at 0.5.
    while (t <= 1) {
        t += engine::Time::deltaTime() * BEAM_GROW_SPEED;
        if (engine::LineRenderer* line = lineRenderer.Get())
            line->startWidth = engine::Mathf::Clamp01(t) * BEAM_WIDTH;
        co_await engine::NextFrame{};
    }
}

void LaserCouple::Update() {
    const float t = static_cast<float>(engine::Time::time());
    // The else-if chain allows one change per frame. Each phase counts from the frame that made
    // the change, so with the defaults yellow comes about 10 seconds after enabling, red at 20 and
    // green again at 30.
    if (t >= lastTimeChangeState + timeGreen && state == LaserState::Green) {
        state = LaserState::Yellow;
        SetLights(YELLOW);
        lastTimeChangeState = t;
    } else if (t >= lastTimeChangeState + timeYellow && state == LaserState::Yellow) {
        SetState(LaserState::Red);
        lastTimeChangeState = t;
    } else if (t >= lastTimeChangeState + timeRed && state == LaserState::Red) {
        SetState(LaserState::Green);
        lastTimeChangeState = t;
    }
    // Tested after the change of state, so the frame that turns red can already burn and the frame
    // that turns green cannot.
    if (state == LaserState::Red && !isEndGame) Burn(t);
}

void LaserCouple::Burn(float now) {
    // Checked once before the pass and not per victim, so everyone in the beam is hurt together.
    if (now < lastAttackTime + attackInterval) return;
    engine::GameObject* s = startPoint.Get();
    engine::GameObject* e = endPoint.Get();
    if (!s || !e) return;
    const engine::Vec3 a = s->transform()->position(), b = e->transform()->position();
    // Posts at (0, 0) and (0, 4) give centre (0, 2), half extents (2, 0.15) and an angle of 90
    // degrees.
    boxCenter = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0};
    const float length = (b - a).Magnitude();
    boxSize = {BEAM_HALF_THICKNESS * 2, BEAM_HALF_THICKNESS * 2, length};
    // The box's long axis lies along the beam; in the plane it is a rectangle turned to match.
    const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    engine::Collider* hits[MAX_VICTIMS] = {};
    const int n =
        engine::Physics::OverlapBoxNonAlloc({boxCenter.x, boxCenter.y}, {length * 0.5f, BEAM_HALF_THICKNESS},
                                            angle, hits, MAX_VICTIMS, ~layerNotMask);
    // As large as the hit buffer: each collider adds at most one entry, so `hurtCount` cannot pass
    // MAX_VICTIMS.
    HealthController* hurt[MAX_VICTIMS] = {};
    int hurtCount = 0;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = hits[i] ? hits[i]->gameObject() : nullptr;
        if (!go || !(go->CompareTag(Tag::Player) || ObjectHelper::IsEnemyTag(go))) continue;
        HealthController* health = ObjectHelper::HealthOf(go);
        if (!health) continue;
        // A body made of several colliders is still one victim per pass.
        bool already = false;
        for (int k = 0; k < hurtCount; ++k) already = already || hurt[k] == health;
        if (already) continue;
        hurt[hurtCount++] = health;
        health->TakeDamage(go->transform()->position(), {}, DAMAGE, Method::Laser, gameObject());
        // Only a pass that hurt someone starts the wait; an empty beam is tested again on the next
        // frame.
        lastAttackTime = now;
    }
}

}  // namespace game
