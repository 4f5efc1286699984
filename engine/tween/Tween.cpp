/*
 * Implements the handle: each call looks the slot up again through TweenManager and then reads or
 * changes its fields, so no pointer is kept between calls. Setters on a dead handle fall through
 * and still return *this, which keeps chains working. Some settings lock once the tween has
 * started or joined a sequence, because values derived from them are already in use.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Null for a killed tween even while its slot waits to be released, so callers need only one
// check.
TweenCore* Tween::Core() const {
    if (gen_ == 0) return nullptr;
    TweenCore* c = TweenManager::Instance().Resolve(ref_, gen_);
    return c && !c->killed ? c : nullptr;
}

// Unlike Core, this also looks at the enclosing sequences: a nested tween is inactive once one of
// them is killed.
bool Tween::IsActive() const {
    return gen_ != 0 && TweenManager::Instance().IsActive(ref_, gen_);
}

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    return c && IsActive() && c->started && !c->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Core()) {
        c->curve.SetKeys(curve.keys());
        c->ease = Ease::Curve;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenCore* c = Core();
    // Locked once nested, since the sequence has already added the delay to the item's start. NaN,
    // infinite and negative delays become 0.
    if (c && !c->started && !c->parent) c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    TweenCore* c = Core();
    // Locked once nested, because the sequence's length was computed from the loop count. Any
    // negative count is stored as -1.
    if (c && !c->parent) {
        c->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenCore* c = Core();
    if (c && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::From() {
    TweenCore* c = Core();
    if (c && !c->isSequence) TweenManager::Instance().From(*static_cast<TweenSlot*>(c));
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenCore* c = Core()) {
        // Slot and generation are stored instead of the pointer; zeros stand for no target.
        c->targetSlot = target ? target->Slot() : 0;
        c->targetGen = target ? target->Generation() : 0;
    }
    return *this;
}

Tween& Tween::OnStart(TweenCallback cb) {
    if (TweenCore* c = Core()) c->onStart = std::move(cb);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback cb) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(cb);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback cb) {
    if (TweenCore* c = Core()) c->onComplete = std::move(cb);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Core()) TweenManager::Instance().Kill(*c, complete);
}

void Tween::Pause() {
    if (TweenCore* c = Core()) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = Core()) c->paused = false;
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    return includeLoops ? static_cast<float>(c->TotalDuration()) : c->duration;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
    // With duration 1 and 3 loops, position 2.5 gives 0.5. Position 3 would give 0, so the
    // finished case returns the full duration instead.
    double loops = std::floor(c->position / c->duration);
    if (c->loops >= 0 && loops >= c->loops) return c->duration;
    return static_cast<float>(c->position - loops * c->duration);
}

int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    if (!c) return 0;
    // Without a duration the position says nothing about loops, so the completed flag decides.
    if (c->duration <= 0) return c->completed ? c->loops : 0;
    int n = static_cast<int>(std::floor(c->position / c->duration));
    return c->loops >= 0 && n > c->loops ? c->loops : n;
}

}  // namespace engine
