/*
 * Builds a timeline by passing each call on to TweenManager, which holds the items and checks that
 * the sequence can still be changed. A handle that was never set (gen_ 0) does nothing, and
 * returning *this lets calls be chained.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(Tween t) {
    if (gen_) TweenManager::Instance().Add(ref_, gen_, t, TweenManager::Place::Append, 0);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (gen_) TweenManager::Instance().Add(ref_, gen_, t, TweenManager::Place::Join, 0);
    return *this;
}

// atTime counts from the start of the timeline; the manager raises negative times to 0.
Sequence& Sequence::Insert(float atTime, Tween t) {
    if (gen_) TweenManager::Instance().Add(ref_, gen_, t, TweenManager::Place::Insert, atTime);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (gen_) TweenManager::Instance().AddInterval(ref_, gen_, seconds, false);
    return *this;
}

// The final true selects prepending, false appending.
Sequence& Sequence::PrependInterval(float seconds) {
    if (gen_) TweenManager::Instance().AddInterval(ref_, gen_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback cb) {
    if (gen_) TweenManager::Instance().AddCallback(ref_, gen_, std::move(cb), true, 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback cb) {
    if (gen_) TweenManager::Instance().AddCallback(ref_, gen_, std::move(cb), false, atTime);
    return *this;
}

}  // namespace engine
