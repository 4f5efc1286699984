#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// Internal state of tweens and sequences, kept in the manager's pools. Values travel as up to
// four floats so one code path serves floats, vectors, colours and quaternions.
using TweenRead = InlineFunction<void(float*), 72>;
using TweenWrite = InlineFunction<void(const float*), 72>;

enum class TweenKind : uint8_t { Value, Jump, RotateShortest, RotateTurns };

struct TweenCore {
    uint32_t generation = 1;
    uint32_t parent = 0;  // index of the owning sequence + 1, 0 when top level
    bool isSequence = false;
    bool inUse = false;
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool unscaled = false;
    bool relative = false;
    bool completing = false;  // inside Kill(complete): callbacks asking again are ignored
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    double position = 0;  // time played since the delay ended, across loops
    uint32_t targetSlot = 0;
    uint32_t targetGen = 0;  // 0 = no target
    AnimationCurve curve;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    void Clear();
    bool TargetGone() const;
    double TotalDuration() const { return loops < 0 ? -1.0 : static_cast<double>(duration) * loops; }
};

struct TweenSlot : TweenCore {
    TweenKind kind = TweenKind::Value;
    uint8_t dims = 1;
    uint8_t mask = 0xf;  // which components the tween drives; the others are read back each step
    bool fromApplied = false;
    TweenRead read;
    TweenWrite write;
    float from[4] = {};
    float to[4] = {};
    float jumpHeight = 0;
    int jumpCount = 1;
    Vec3 axis;  // shortest rotation: start * AngleAxis(angle * f, axis)
    float angle = 0;
    Vec3 eulerFrom;  // full-turn rotation
    Vec3 eulerTo;

    void Clear();
};

struct SequenceItem {
    uint32_t ref = 0;  // child tween (as in a handle)
    uint32_t gen = 0;  // 0 when the item is a callback
    float start = 0;   // where the child's own timeline begins on the sequence's
    TweenCallback callback;
    bool fired = false;
};

struct SequenceSlot : TweenCore {
    std::vector<SequenceItem> items;  // capacity survives reuse
    float lastStart = 0;
    bool rendered = false;

    void Clear();
};

}  // namespace engine
