/*
 * Turns each request into a read and a write callback over a small float array plus an end value,
 * and hands them to the shared TweenManager, which gives back the slot for extra settings such as
 * the mask or the jump data. Transform helpers capture the raw Transform pointer and pass its game
 * object as the target, while the accessor kinds move the caller's getter and setter into the
 * callbacks. A missing transform, getter or setter is logged and yields a default handle, with no
 * tween made.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

enum class Space { World, Local };

TweenManager& M() {
    return TweenManager::Instance();
}

// Must run before anything else touches t, because the callers go on to call t->gameObject(). On
// false they return their still empty handle.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Log::Error(std::string("Tweens::") + what + ": no transform");
    return false;
}

// Reads the position when called, not when the tween is made, so the start value can be taken
// late. It fills three floats and leaves v[3] alone, matching the dims of 3 passed with it.
TweenRead ReadPosition(Transform* t, Space s) {
    return [t, s](float* v) {
        Vec3 p = s == Space::World ? t->position() : t->localPosition();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
    };
}

TweenWrite WritePosition(Transform* t, Space s) {
    return [t, s](const float* v) {
        if (s == Space::World) {
            t->SetPosition({v[0], v[1], v[2]});
        } else {
            t->SetLocalPosition({v[0], v[1], v[2]});
        }
    };
}

// Bit i of mask drives component i: 1 is x, 2 is y, 4 is z, and 7 is all three. MoveY to 5 passes
// {0, 5, 0} with mask 2, so the zeros for x and z are fillers and not destinations.
Tween MoveAxes(Transform* t, Vec3 to, float duration, Space s, uint8_t mask) {
    Tween h;
    if (!Check(t, "Move")) return h;
    float v[3] = {to.x, to.y, to.z};
    M().NewTween(h, TweenKind::Value, 3, ReadPosition(t, s), WritePosition(t, s), v, duration,
                 t->gameObject())
        ->mask = mask;
    return h;
}

Tween JumpIn(Transform* t, Vec3 end, float height, int jumps, float duration, Space s) {
    Tween h;
    if (!Check(t, "Jump")) return h;
    float v[3] = {end.x, end.y, end.z};
    TweenSlot* slot = M().NewTween(h, TweenKind::Jump, 3, ReadPosition(t, s), WritePosition(t, s), v,
                                   duration, t->gameObject());
    slot->jumpHeight = height;
    // Zero or negative counts become a single hop, so the slot never holds a count below 1.
    slot->jumpCount = std::max(1, jumps);
    return h;
}

// Unlike the other helpers, the end value and the callbacks use different forms: v holds Euler
// degrees, while read and write exchange a quaternion as x, y, z, w. The kind therefore has to be
// one of the two rotation kinds, which tell the manager how to treat v.
Tween RotateIn(Transform* t, Vec3 euler, float duration, RotateMode mode, Space s) {
    Tween h;
    if (!Check(t, "Rotate")) return h;
    float v[4] = {euler.x, euler.y, euler.z, 0};  // the slot holds a quaternion: four values
    TweenRead read = [t, s](float* q) {
        Quat r = s == Space::World ? t->rotation() : t->localRotation();
        q[0] = r.x, q[1] = r.y, q[2] = r.z, q[3] = r.w;
    };
    TweenWrite write = [t, s](const float* q) {
        if (s == Space::World) {
            t->SetRotation({q[0], q[1], q[2], q[3]});
        } else {
            t->SetLocalRotation({q[0], q[1], q[2], q[3]});
        }
    };
    // Every mode other than Shortest is played as full turns.
    TweenKind kind = mode == RotateMode::Shortest ? TweenKind::RotateShortest : TweenKind::RotateTurns;
    M().NewTween(h, kind, 4, std::move(read), std::move(write), v, duration, t->gameObject());
    return h;
}

// Shared builder for the getter and setter kinds. N must be the number of components in T (1 for
// float, 2 for Vec2, 3 for Vec3, 4 for Color), since it becomes the slot's dims and the callbacks
// fill or use that many floats. Any T that is not float, Vec2 or Vec3 is handled as a colour, so a
// new type needs its own branch in both lambdas.
template <typename T, int N>
Tween Accessor(TweenGetter<T> get, TweenSetter<T> set, const float (&to)[N], float duration,
               const Object* target, uint8_t mask = 0xf) {
    Tween h;
    // Tested before the moves below, which hand both callables over to the lambdas.
    if (!get || !set) {
        Log::Error("Tweens::To: a getter and a setter are needed");
        return h;
    }
    TweenRead read = [g = std::move(get)](float* v) {
        T x = g();
        // The branch is chosen at compile time, so member accesses such as x.r are not compiled
        // for types that lack them.
        if constexpr (std::is_same_v<T, float>) {
            v[0] = x;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            v[0] = x.x, v[1] = x.y;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            v[0] = x.x, v[1] = x.y, v[2] = x.z;
        } else {
            v[0] = x.r, v[1] = x.g, v[2] = x.b, v[3] = x.a;
        }
    };
    // The setter takes a whole T, so even a masked tween passes every component; the ones outside
    // the mask are values read back from the object.
    TweenWrite write = [s = std::move(set)](const float* v) {
        if constexpr (std::is_same_v<T, float>) {
            s(v[0]);
        } else if constexpr (std::is_same_v<T, Vec2>) {
            s(Vec2{v[0], v[1]});
        } else if constexpr (std::is_same_v<T, Vec3>) {
            s(Vec3{v[0], v[1], v[2]});
        } else {
            s(Color{v[0], v[1], v[2], v[3]});
        }
    };
    // Replaces the slot's default mask through the returned pointer; callers that name no mask get
    // 0xf, which covers all four components.
    M().NewTween(h, TweenKind::Value, N, std::move(read), std::move(write), to, duration, target)->mask =
        mask;
    return h;
}

}  // namespace

void Tweens::SetCapacity(int tweens, int sequences) {
    M().SetCapacity(tweens, sequences);
}

Tween Tweens::Move(Transform* t, Vec3 to, float d) {
    return MoveAxes(t, to, d, Space::World, 7);
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
    return MoveAxes(t, {to, 0, 0}, d, Space::World, 1);
}
Tween Tweens::MoveY(Transform* t, float to, float d) {
    return MoveAxes(t, {0, to, 0}, d, Space::World, 2);
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
    return MoveAxes(t, {0, 0, to}, d, Space::World, 4);
}
Tween Tweens::LocalMove(Transform* t, Vec3 to, float d) {
    return MoveAxes(t, to, d, Space::Local, 7);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return MoveAxes(t, {to, 0, 0}, d, Space::Local, 1);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return MoveAxes(t, {0, to, 0}, d, Space::Local, 2);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return MoveAxes(t, {0, 0, to}, d, Space::Local, 4);
}

Tween Tweens::Jump(Transform* t, Vec3 end, float height, int jumps, float d) {
    return JumpIn(t, end, height, jumps, d, Space::World);
}
Tween Tweens::LocalJump(Transform* t, Vec3 end, float height, int jumps, float d) {
    return JumpIn(t, end, height, jumps, d, Space::Local);
}

// Sets no mask, so the slot's default applies and all three axes are driven.
Tween Tweens::Scale(Transform* t, Vec3 to, float duration) {
    Tween h;
    if (!Check(t, "Scale")) return h;
    float v[3] = {to.x, to.y, to.z};
    TweenRead read = [t](float* s) {
        Vec3 x = t->localScale();
        s[0] = x.x, s[1] = x.y, s[2] = x.z;
    };
    TweenWrite write = [t](const float* s) { t->SetLocalScale({s[0], s[1], s[2]}); };
    M().NewTween(h, TweenKind::Value, 3, std::move(read), std::move(write), v, duration, t->gameObject());
    return h;
}
// The one value becomes the end scale of each axis, not a multiplier: a scale of (1, 2, 1) tweened
// to 2 ends at (2, 2, 2), losing its proportions.
Tween Tweens::Scale(Transform* t, float to, float d) {
    return Scale(t, Vec3{to, to, to}, d);
}

Tween Tweens::Rotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateIn(t, euler, d, mode, Space::World);
}
Tween Tweens::LocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateIn(t, euler, d, mode, Space::Local);
}

// With the default null target nothing ties the tween to an object's lifetime, so whatever the
// getter and setter refer to must outlive it.
Tween Tweens::To(TweenGetter<float> get, TweenSetter<float> set, float to, float d, const Object* target) {
    const float v[1] = {to};
    return Accessor<float, 1>(std::move(get), std::move(set), v, d, target);
}
Tween Tweens::To(TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to, float d, const Object* target) {
    const float v[2] = {to.x, to.y};
    return Accessor<Vec2, 2>(std::move(get), std::move(set), v, d, target);
}
Tween Tweens::To(TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 to, float d, const Object* target) {
    const float v[3] = {to.x, to.y, to.z};
    return Accessor<Vec3, 3>(std::move(get), std::move(set), v, d, target);
}
Tween Tweens::To(TweenGetter<Color> get, TweenSetter<Color> set, Color to, float d, const Object* target) {
    const float v[4] = {to.r, to.g, to.b, to.a};
    return Accessor<Color, 4>(std::move(get), std::move(set), v, d, target);
}

Tween Tweens::ColorTo(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, Color to,
                      float d) {
    return To(std::move(get), std::move(set), to, d, target);
}
Tween Tweens::Fade(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, float alpha,
                   float d) {
    // Mask 8 is bit 3, which selects v[3], the alpha. Fading to 0.5 passes {0, 0, 0, 0.5}, and the
    // colour zeros are never used as destinations.
    const float v[4] = {0, 0, 0, alpha};
    return Accessor<Color, 4>(std::move(get), std::move(set), v, d, target, 8);
}
Tween Tweens::FillAmount(const Object* target, TweenGetter<float> get, TweenSetter<float> set, float to,
                         float d) {
    return To(std::move(get), std::move(set), to, d, target);
}
Tween Tweens::AnchorPos(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to,
                        float d) {
    return To(std::move(get), std::move(set), to, d, target);
}
Tween Tweens::AnchorPosX(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, float to,
                         float d) {
    const float v[2] = {to, 0};
    // Mask 1 drives x alone; the 0 given for y is a filler.
    return Accessor<Vec2, 2>(std::move(get), std::move(set), v, d, target, 1);
}
Tween Tweens::AnchorPosY(const Object* target, TweenGetter<Vec2> get, TweenSetter<Vec2> set, float to,
                         float d) {
    const float v[2] = {0, to};
    // Mask 2 drives y alone, with x as the filler.
    return Accessor<Vec2, 2>(std::move(get), std::move(set), v, d, target, 2);
}

Sequence Tweens::NewSequence() {
    return M().NewSequence();
}

int Tweens::Kill(const Object* target, bool complete) {
    return M().KillTarget(target, complete);
}
int Tweens::Kill(const Transform* t, bool complete) {
    // Transform tweens are registered under the game object, so the lookup uses that and not the
    // transform. A null transform kills nothing and returns 0.
    return t ? M().KillTarget(t->gameObject(), complete) : 0;
}
int Tweens::ActiveCount() {
    return M().ActiveCount();
}

}  // namespace engine
