#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens put in a sequence
// belong to it: they play when the timeline reaches them and go when the sequence goes. Put only
// fresh tweens in (not started, not in another sequence); their delays become offsets on the line.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween t);
    // At the same time as the tween appended, joined or inserted last.
    Sequence& Join(Tween t);
    Sequence& Insert(float atTime, Tween t);
    Sequence& AppendInterval(float seconds);
    // Moves everything already on the timeline later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback cb);
    Sequence& InsertCallback(float atTime, TweenCallback cb);

  private:
    friend class TweenManager;
    Sequence(uint32_t ref, uint32_t gen) : Tween(ref, gen) {}
};

}  // namespace engine
