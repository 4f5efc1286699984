#pragma once
#include "engine/core/InlineFunction.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

template <typename T>
using TweenGetter = InlineFunction<T()>;
template <typename T>
using TweenSetter = InlineFunction<void(T)>;

// Makes tweens. Each starts on the next tween pass (this frame if made before it), from the value
// its target has then (after any delay), and eases with OutQuad unless told otherwise. Transform
// tweens are tied to the transform's object and stop when it is destroyed; the accessor kinds take
// an optional target object for the same guarantee.
class Tweens {
  public:
    // Pre-sizes the pools; they grow beyond this when needed.
    static void SetCapacity(int tweens, int sequences);

    static Tween Move(Transform* t, Vec3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, Vec3 to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    // Moves to `end` in `jumps` equal hops, each rising `height` above the straight line.
    static Tween Jump(Transform* t, Vec3 end, float height, int jumps, float duration);
    static Tween LocalJump(Transform* t, Vec3 end, float height, int jumps, float duration);
    static Tween Scale(Transform* t, Vec3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    // To Euler angles in degrees (world or local rotation).
    static Tween Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* t, Vec3 euler, float duration,
                             RotateMode mode = RotateMode::Shortest);

    // Plain values through a getter and a setter.
    static Tween To(TweenGetter<float> get, TweenSetter<float> set, float to, float duration,
                    const Object* target = nullptr);
    static Tween To(TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to, float duration,
                    const Object* target = nullptr);
    static Tween To(TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 to, float duration,
                    const Object* target = nullptr);
    static Tween To(TweenGetter<Color> get, TweenSetter<Color> set, Color to, float duration,
                    const Object* target = nullptr);

    // UI-style kinds over accessors: `target` is the component or object they belong to.
    static Tween ColorTo(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, Color to,
                         float duration);
    // Alpha only; the other channels keep whatever the object has.
    static Tween Fade(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, float alpha,
                      float duration);
    static Tween FillAmount(const Object* target, TweenGetter<float> get, TweenSetter<float> set, float to,
                            float duration);
    static Tween AnchorPos(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to,
                           float duration);
    static Tween AnchorPosX(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, float to,
                            float duration);
    static Tween AnchorPosY(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, float to,
                            float duration);

    static Sequence NewSequence();

    // Kills every tween tied to the object (a transform means its game object). Returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform* t, bool complete = false);
    // Tweens and sequences alive, nested ones included.
    static int ActiveCount();
};

}  // namespace engine
