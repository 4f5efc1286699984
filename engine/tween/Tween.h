#pragma once
#include <cstdint>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace engine {

class AnimationCurve;
class Object;
struct TweenCore;

using TweenCallback = InlineFunction<void()>;

// Weak handle to a running tween or sequence. Copies are cheap and all refer to the same tween;
// once it is killed or has completed every handle reads as inactive and every call is a no-op.
//   Tweens::Scale(t, 0.0f, 0.25f).SetDelay(3).SetEase(Ease::InBack).OnComplete([go] { go->SetActive(false);
//   });
class Tween {
  public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;  // active, past its delay and not paused
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetEase(
        const AnimationCurve& curve);  // the curve is copied; its time range maps onto the duration
    Tween& SetDelay(float seconds);
    // count < 0 loops for ever; a count of 0 is taken as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on real time, unaffected by the time scale. Game (scaled) time otherwise.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the current one; the given value is applied at once.
    Tween& From();
    // Ties the tween to an engine object: it kills itself when that object is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(TweenCallback cb);
    Tween& OnUpdate(TweenCallback cb);
    Tween& OnComplete(TweenCallback cb);

    // Stops the tween. With `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    float Duration(bool includeLoops = true) const;  // negative when looping for ever
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const Tween& o) const { return ref_ == o.ref_ && gen_ == o.gen_; }

  protected:
    friend class TweenManager;
    Tween(uint32_t ref, uint32_t gen) : ref_(ref), gen_(gen) {}
    TweenCore* Core() const;

    uint32_t ref_ = 0;  // slot index; the top bit marks a sequence
    uint32_t gen_ = 0;  // 0 = never set
};

}  // namespace engine
