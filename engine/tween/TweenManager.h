#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

class Object;

// Owns and plays every tween. Plugged into the frame loop, it advances tweens once per frame after
// the routines, in creation order. Tweens made or killed from callbacks are queued and settled at
// the end of the pass. Pools keep their memory, so steady play does not allocate.
class TweenManager : public RuntimeSystem {
  public:
    TweenManager();
    ~TweenManager() override;

    // The manager of the current runtime, created and registered on first use.
    static TweenManager& Instance();

    void SetCapacity(int tweens, int sequences);
    void OnAnimate(float dt) override;
    void Update(float dt, float unscaledDt);

    // `to` holds `dims` values. Returns the new slot for further set-up; `handle` receives its handle.
    TweenSlot* NewTween(Tween& handle, TweenKind kind, int dims, TweenRead read, TweenWrite write,
                        const float* to, float duration, const Object* target);
    Sequence NewSequence();

    TweenCore* Resolve(uint32_t ref, uint32_t gen);
    bool IsActive(uint32_t ref, uint32_t gen);
    void Kill(TweenCore& c, bool complete);
    void From(TweenSlot& t);
    int KillTarget(const Object* target, bool complete);
    // Tweens and sequences alive, nested ones included.
    int ActiveCount() const;
    int TweenCapacity() const;
    int SequenceCapacity() const;

    enum class Place { Append, Join, Insert };
    void Add(uint32_t seqRef, uint32_t seqGen, Tween child, Place place, float atTime);
    void AddCallback(uint32_t seqRef, uint32_t seqGen, TweenCallback cb, bool append, float atTime);
    void AddInterval(uint32_t seqRef, uint32_t seqGen, float seconds, bool prepend);

  private:
    template <typename T>
    class Pool;
    struct Entry {
        uint32_t ref;
        uint32_t gen;
    };

    void Bind();
    void ResetAll();
    void Advance(TweenCore& c, float dt);
    bool Startup(TweenCore& c);
    void Goto(TweenCore& c, double pos, bool topLevel);
    void Render(TweenSlot& t, double pos);
    void RenderSequence(SequenceSlot& s, double prev, double pos);
    void Segment(SequenceSlot& s, float a, float b, bool includeStart);
    void Rewind(SequenceSlot& s);
    void ChildGoto(TweenCore& child, double pos);
    void Flush();
    void Release(uint32_t ref);
    TweenCore* At(uint32_t ref);
    float Eased(const TweenCore& c, float t) const;

    std::unique_ptr<Pool<TweenSlot>> tweens_;
    std::unique_ptr<Pool<SequenceSlot>> sequences_;
    std::vector<Entry> active_;
    std::vector<Entry> pending_;  // made during a pass; joins the active list after it
    Runtime* runtime_ = nullptr;
    bool updating_ = false;
};

}  // namespace engine
