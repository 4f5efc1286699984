/*
 * Resets pooled tween and sequence records to their defaults so a reused slot carries nothing
 * over; each derived reset runs the shared one first and then its own fields.
 */
#include "engine/tween/TweenSlot.h"

#include "engine/core/Object.h"

namespace engine {

void TweenCore::Clear() {
    // generation and inUse are deliberately absent from this reset: clearing leaves both as they
    // were.
    parent = 0;
    killed = paused = started = completed = unscaled = relative = completing = false;
    ease = Ease::Unset;
    loopType = LoopType::Restart;
    loops = 1;
    duration = delay = delayElapsed = 0;
    position = 0;
    targetSlot = targetGen = 0;
    curve.Clear();
    onStart.Reset();
    onUpdate.Reset();
    onComplete.Reset();
}

bool TweenCore::TargetGone() const {
    // Generation 0 means no target was given, so such a tween never counts as orphaned.
    return targetGen != 0 && !Object::Resolve(targetSlot, targetGen);
}

void TweenSlot::Clear() {
    TweenCore::Clear();
    kind = TweenKind::Value;
    dims = 1;
    mask = 0xf;
    fromApplied = false;
    read.Reset();
    write.Reset();
    for (int i = 0; i < 4; ++i) from[i] = to[i] = 0;
    jumpHeight = 0;
    jumpCount = 1;
    axis = {};
    angle = 0;
    eulerFrom = eulerTo = {};
}

void SequenceSlot::Clear() {
    TweenCore::Clear();
    isSequence = true;
    items.clear();
    lastStart = 0;
    rendered = false;
}

}  // namespace engine
