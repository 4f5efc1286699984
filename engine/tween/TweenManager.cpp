/*
 * Runs tweens and sequences from pooled slots that handles reach by index and generation. Each
 * frame Update advances the top-level entries: Advance uses up the delay, Startup captures the
 * start value, and Goto sets the position and renders it. A sequence renders by driving its
 * children through Segment and ChildGoto, which lead back into Goto. Killing only sets a flag;
 * Flush releases the slots after the pass, and tweens created during the pass wait in pending_
 * until then.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace {

constexpr uint32_t SEQ_BIT = 0x80000000u;
constexpr uint32_t DEFAULT_TWEENS = 64;
constexpr uint32_t DEFAULT_SEQUENCES = 16;
constexpr size_t SEQUENCE_ITEMS = 8;
// In seconds. Absorbs rounding when frame times add up to just short of a delay or a duration.
constexpr double TIME_SLACK = 1e-6;

std::unique_ptr<TweenManager> g_manager;

struct LoopPos {
    int64_t loop;
    double local;
};

// Splits a position into a zero-based loop and the time within it. With duration 1 and 3 loops,
// 2.5 gives loop 2 at 0.5. Position 3 stays in loop 2 at 1.0, so a finished tween shows the end of
// its last loop and not the start of a fourth.
LoopPos Split(const TweenCore& c, double pos) {
    const double d = c.duration;
    if (d <= 0) return {c.loops > 0 ? c.loops - 1 : 0, 0.0};
    auto loop = static_cast<int64_t>(std::floor(pos / d));
    if (loop < 0) loop = 0;
    if (c.loops >= 0 && loop >= c.loops) loop = c.loops - 1;
    return {loop, std::clamp(pos - static_cast<double>(loop) * d, 0.0, d)};
}

// Height of the arc at progress p for `count` equal hops, each a parabola peaking at 1.
float JumpArc(float p, int count) {
    // Eases that overshoot pass p outside [0, 1]; no extra hop is drawn there. With two hops, p =
    // 0.25 is the top of the first and p = 0.5 the landing between them.
    if (p <= 0.0f || p >= 1.0f) return 0.0f;
    float s = p * static_cast<float>(count);
    float f = s - std::floor(s);
    return 4.0f * f * (1.0f - f);
}

}  // namespace

// Slots addressed by index, with a stack of free indices. Growth adds a whole chunk and leaves the
// others alone. Release does not check for an index that is already free; the manager's inUse test
// prevents that.
template <typename T>
class TweenManager::Pool {
  public:
    static constexpr uint32_t CHUNK = 64;

    T& operator[](uint32_t i) { return chunks_[i / CHUNK][i % CHUNK]; }
    uint32_t Capacity() const { return static_cast<uint32_t>(chunks_.size()) * CHUNK; }
    uint32_t Live() const { return Capacity() - static_cast<uint32_t>(free_.size()); }
    void Reserve(uint32_t n) {
        while (Capacity() < n) Grow();
    }
    uint32_t Acquire() {
        if (free_.empty()) Grow();
        uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    void Release(uint32_t i) { free_.push_back(i); }

  private:
    // Chunks never move, so a slot's address is stable while callbacks create more tweens.
    void Grow() {
        uint32_t base = Capacity();
        chunks_.push_back(std::make_unique<T[]>(CHUNK));
        // Room for every index up front, so Release never has to allocate.
        free_.reserve(Capacity());
        // Pushed from high to low so that Acquire hands out the lowest index of the chunk first.
        for (uint32_t k = CHUNK; k-- > 0;) {
            T& slot = chunks_.back()[k];
            slot.Clear();
            if constexpr (std::is_same_v<T, SequenceSlot>) slot.items.reserve(SEQUENCE_ITEMS);
            free_.push_back(base + k);
        }
    }
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<uint32_t> free_;
};

TweenManager::TweenManager()
    : tweens_(std::make_unique<Pool<TweenSlot>>()), sequences_(std::make_unique<Pool<SequenceSlot>>()) {
    SetCapacity(DEFAULT_TWEENS, DEFAULT_SEQUENCES);
}

TweenManager::~TweenManager() {
    // runtime_ may point to a runtime that no longer exists, so it is compared with the current
    // one before it is used.
    if (runtime_ && Runtime::Get() == runtime_) runtime_->RemoveSystem(this);
}

// Binding is checked on every access, so the first tween made under a new runtime moves the
// manager over to it.
TweenManager& TweenManager::Instance() {
    if (!g_manager) g_manager = std::make_unique<TweenManager>();
    g_manager->Bind();
    return *g_manager;
}

void TweenManager::Bind() {
    Runtime* rt = Runtime::Get();
    // The pointer alone is not enough, as a new runtime can be allocated at the old address; the
    // manager must also still be registered there. With no runtime the existing tweens are kept.
    if (!rt || (rt == runtime_ && rt->FindSystem<TweenManager>() == this)) return;
    // A new runtime means a new world: tweens of the old one went with its objects.
    ResetAll();
    rt->AddSystem(this);
    runtime_ = rt;
}

// Drops everything without running completion callbacks. Children released here are not released
// again by their sequence, because the generation in its item no longer matches.
void TweenManager::ResetAll() {
    for (uint32_t i = 0; i < tweens_->Capacity(); ++i)
        if ((*tweens_)[i].inUse) Release(i);
    for (uint32_t i = 0; i < sequences_->Capacity(); ++i)
        if ((*sequences_)[i].inUse) Release(i | SEQ_BIT);
    active_.clear();
    pending_.clear();
    updating_ = false;
}

// Grows only, in whole chunks: the default of 16 sequences gives 64 slots. Both lists get room for
// every slot, as one pass could put them all in either.
void TweenManager::SetCapacity(int tweens, int sequences) {
    tweens_->Reserve(static_cast<uint32_t>(std::max(tweens, 0)));
    sequences_->Reserve(static_cast<uint32_t>(std::max(sequences, 0)));
    size_t all = tweens_->Capacity() + sequences_->Capacity();
    active_.reserve(all);
    pending_.reserve(all);
}

int TweenManager::TweenCapacity() const {
    return static_cast<int>(tweens_->Capacity());
}
int TweenManager::SequenceCapacity() const {
    return static_cast<int>(sequences_->Capacity());
}

TweenCore* TweenManager::At(uint32_t ref) {
    uint32_t i = ref & ~SEQ_BIT;
    if (ref & SEQ_BIT) return i < sequences_->Capacity() ? &(*sequences_)[i] : nullptr;
    return i < tweens_->Capacity() ? &(*tweens_)[i] : nullptr;
}

// The generation check is what makes stale handles harmless: a reused slot has a different
// generation, so an old handle gets null and not someone else's tween.
TweenCore* TweenManager::Resolve(uint32_t ref, uint32_t gen) {
    if (gen == 0) return nullptr;
    TweenCore* c = At(ref);
    return c && c->inUse && c->generation == gen ? c : nullptr;
}

bool TweenManager::IsActive(uint32_t ref, uint32_t gen) {
    TweenCore* c = Resolve(ref, gen);
    while (c && !c->killed) {
        if (!c->parent) return true;
        // parent holds the sequence's index plus one, which leaves 0 free to mean top level.
        c = &(*sequences_)[c->parent - 1];
    }
    return false;
}

// Scans the pools and not the lists, so nested tweens and those still pending are counted too.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i = 0; i < tweens_->Capacity(); ++i)
        if ((*tweens_)[i].inUse && !(*tweens_)[i].killed) ++n;
    for (uint32_t i = 0; i < sequences_->Capacity(); ++i)
        if ((*sequences_)[i].inUse && !(*sequences_)[i].killed) ++n;
    return n;
}

// `to` must hold at least dims values, after dims is limited to 1 to 4. A NaN, infinite or
// negative duration becomes 0, which shows the end value on the first advance after the delay. The
// start value is not read here but in Startup.
TweenSlot* TweenManager::NewTween(Tween& handle, TweenKind kind, int dims, TweenRead read, TweenWrite write,
                                  const float* to, float duration, const Object* target) {
    uint32_t i = tweens_->Acquire();
    TweenSlot& t = (*tweens_)[i];
    t.inUse = true;
    t.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    if (target) {
        t.targetSlot = target->Slot();
        t.targetGen = target->Generation();
    }
    t.kind = kind;
    t.dims = static_cast<uint8_t>(std::clamp(dims, 1, 4));
    t.read = std::move(read);
    t.write = std::move(write);
    for (int d = 0; d < t.dims; ++d) t.to[d] = to[d];
    handle = Tween(i, t.generation);
    (updating_ ? pending_ : active_).push_back({i, t.generation});
    return &t;
}

Sequence TweenManager::NewSequence() {
    uint32_t i = sequences_->Acquire();
    SequenceSlot& s = (*sequences_)[i];
    s.inUse = true;
    uint32_t ref = i | SEQ_BIT;
    (updating_ ? pending_ : active_).push_back({ref, s.generation});
    return Sequence(ref, s.generation);
}

// A sequence owns its children, so they are released with it, nested sequences recursively. This
// must happen before the slot is cleared, while the item list can still be walked.
void TweenManager::Release(uint32_t ref) {
    TweenCore* c = At(ref);
    if (!c || !c->inUse) return;
    if (c->isSequence) {
        auto* s = static_cast<SequenceSlot*>(c);
        for (SequenceItem& it : s->items)
            if (it.gen && Resolve(it.ref, it.gen)) Release(it.ref);
        s->Clear();
    } else {
        static_cast<TweenSlot*>(c)->Clear();
    }
    c->inUse = false;
    // Outdates every handle to the old tween. On wrap-around 0 is skipped, since it marks a handle
    // that was never set.
    if (++c->generation == 0) c->generation = 1;
    if (ref & SEQ_BIT) {
        sequences_->Release(ref & ~SEQ_BIT);
    } else {
        tweens_->Release(ref);
    }
}

void TweenManager::OnAnimate(float dt) {
    Update(dt, Time::unscaledDeltaTime());
}

void TweenManager::Update(float dt, float unscaledDt) {
    updating_ = true;
    // The list keeps its order and length during the pass; killed entries are passed over and
    // removed in Flush. Nested ones are skipped because their sequence drives them, and advancing
    // them here too would move them twice.
    const size_t n = active_.size();  // tweens made during the pass wait in pending_
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = Resolve(active_[i].ref, active_[i].gen);
        if (!c || c->killed || c->parent || c->paused) continue;
        Advance(*c, c->unscaled ? unscaledDt : dt);
    }
    updating_ = false;
    Flush();
}

void TweenManager::Flush() {
    auto keep = [this](Entry e) {
        TweenCore* c = Resolve(e.ref, e.gen);
        // A nested entry leaves the list but keeps its slot, even when killed: its sequence
        // releases it later.
        if (!c || c->parent) return false;
        if (c->killed) {
            Release(e.ref);
            return false;
        }
        return true;
    };
    // Compacts in place, then appends the pending entries, so tweens keep running in creation
    // order.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i)
        if (keep(active_[i])) active_[w++] = active_[i];
    active_.resize(w);
    for (Entry e : pending_)
        if (keep(e)) active_.push_back(e);
    pending_.clear();
}

float TweenManager::Eased(const TweenCore& c, float t) const {
    if (c.ease == Ease::Curve && !c.curve.empty())
        return c.curve.Evaluate(c.curve.StartTime() + t * (c.curve.EndTime() - c.curve.StartTime()));
    if (c.ease == Ease::Unset) return c.isSequence ? t : Easing::Evaluate(Ease::OutQuad, t);
    return Easing::Evaluate(c.ease, t);
}

// Time left over from the delay goes into the tween: with a delay of 1, 0.9 already waited and a
// frame of 0.2, it starts at about 0.1. Without this, delayed tweens would lag by part of a frame.
void TweenManager::Advance(TweenCore& c, float dt) {
    if (!c.started) {
        if (c.delayElapsed < c.delay) {
            c.delayElapsed += dt;
            if (c.delayElapsed + TIME_SLACK < c.delay) return;
            dt = std::max(0.0f, c.delayElapsed - c.delay);
        }
        if (!Startup(c)) return;
    }
    Goto(c, c.position + dt, true);
}

// Runs once, when the delay is over, so the start value is the one the object has at that moment
// and not at creation. Returns false when the target is gone or OnStart killed the tween; the
// caller must then stop.
bool TweenManager::Startup(TweenCore& c) {
    if (c.TargetGone()) {
        c.killed = true;
        return false;
    }
    c.started = true;
    if (!c.isSequence) {
        auto& t = static_cast<TweenSlot&>(c);
        // From has already filled in both ends, and reading again would overwrite them.
        if (!t.fromApplied) {
            float cur[4] = {0, 0, 0, 1};
            t.read(cur);
            for (int d = 0; d < 4; ++d) t.from[d] = cur[d];
            if (t.kind == TweenKind::Value || t.kind == TweenKind::Jump) {
                if (t.relative)
                    for (int d = 0; d < t.dims; ++d) t.to[d] += t.from[d];
            } else {
                Quat start = Quat(cur[0], cur[1], cur[2], cur[3]).Normalized();
                t.from[0] = start.x, t.from[1] = start.y, t.from[2] = start.z, t.from[3] = start.w;
                Vec3 e0 = start.EulerAngles();
                Vec3 target{t.to[0], t.to[1], t.to[2]};
                if (t.relative) target += e0;
                t.eulerFrom = e0;
                t.eulerTo = target;
                // Shortest: the rotation from start to end as one turn about one axis.
                Quat d = Quat::Inverse(start) * Quat::Euler(target).Normalized();
                // q and -q are the same orientation. Choosing w >= 0 keeps the turn at 180 degrees
                // or less: a 270 degree turn has w of about -0.707, and flipped it becomes 90
                // degrees the other way.
                if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
                float w = std::clamp(d.w, -1.0f, 1.0f);
                float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
                t.angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
                // s is the sine of half the angle. Near 0 the axis is undefined and the division
                // would blow up, so any axis will do with an angle of 0.
                t.axis = s > 1e-6f ? Vec3{d.x / s, d.y / s, d.z / s} : Vec3::Up();
                if (s <= 1e-6f) t.angle = 0;
            }
        }
    }
    // Called after the start value is captured, so changes the callback makes to the object do not
    // alter it.
    if (c.onStart) c.onStart();
    return !c.killed;
}

// Moves to an absolute position and runs the callbacks. Each callback may kill the tween, hence
// the checks after them. At the end a top-level tween is killed so that Flush frees it, while a
// nested one stays alive for its sequence to rewind or replay.
void TweenManager::Goto(TweenCore& c, double pos, bool topLevel) {
    const double total = c.TotalDuration();
    // A little slack so float frame times that add up to the duration finish on that frame.
    const bool done = total >= 0 && pos + TIME_SLACK >= total;
    if (done) pos = total;
    const double prev = c.position;
    c.position = pos;
    if (c.isSequence) {
        RenderSequence(static_cast<SequenceSlot&>(c), prev, pos);
    } else {
        Render(static_cast<TweenSlot&>(c), pos);
    }
    if (c.killed) return;
    if (c.onUpdate) {
        c.onUpdate();
        if (c.killed) return;
    }
    if (!done) return;
    // A sequence can bring a child to its end more than once; the flag keeps OnComplete to one
    // call until a rewind or backward play clears it.
    if (!c.completed) {
        c.completed = true;
        if (c.onComplete) c.onComplete();
    }
    if (topLevel) c.killed = true;
}

// Computes the value from the position alone, without using the previous frame, which is what lets
// a sequence move its children backwards or jump.
void TweenManager::Render(TweenSlot& t, double pos) {
    if (t.TargetGone()) {
        t.killed = true;
        return;
    }
    LoopPos lp = Split(t, pos);
    float frac = t.duration > 0 ? static_cast<float>(lp.local / t.duration) : 1.0f;
    // Odd loops run in reverse, so a yoyo of two loops ends on its start value.
    if (t.loopType == LoopType::Yoyo && (lp.loop & 1)) frac = 1.0f - frac;
    const float e = Eased(t, frac);
    // Finished loops add whole steps: from 0 to 10 in loop 2 at half progress gives f = 2.5 and
    // the value 25.
    const float f = (t.loopType == LoopType::Incremental ? static_cast<float>(lp.loop) : 0.0f) + e;
    float v[4] = {0, 0, 0, 1};
    switch (t.kind) {
        case TweenKind::Value: {
            const uint8_t all = static_cast<uint8_t>((1u << t.dims) - 1);
            // Components outside the mask are read from the object first, so writing the full
            // value back leaves them unchanged.
            if ((t.mask & all) != all) t.read(v);
            for (int d = 0; d < t.dims; ++d)
                if (t.mask & (1u << d)) v[d] = t.from[d] + (t.to[d] - t.from[d]) * f;
            break;
        }
        case TweenKind::Jump:
            for (int d = 0; d < 3; ++d) v[d] = t.from[d] + (t.to[d] - t.from[d]) * f;
            // Uses e and not f, because the arc starts afresh in each loop even when the ground
            // position keeps moving on.
            v[1] += t.jumpHeight * JumpArc(e, t.jumpCount);
            break;
        case TweenKind::RotateShortest: {
            // Multiplied on the right, matching the local turn that Startup derived from the
            // inverse of the start rotation.
            Quat q = Quat(t.from[0], t.from[1], t.from[2], t.from[3]) * Quat::AngleAxis(t.angle * f, t.axis);
            v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
            break;
        }
        case TweenKind::RotateTurns: {
            Quat q = Quat::Euler(t.eulerFrom + (t.eulerTo - t.eulerFrom) * f);
            v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
            break;
        }
    }
    t.write(v);
}

// Plays every loop between the two positions, so a long frame skips no callbacks. With duration 1,
// going from 0.8 to 2.3 plays 0.8 to 1, then 0 to 1, then 0 to 0.3, with a Rewind before each new
// loop. Yoyo loops need none, as they run back along the timeline.
void TweenManager::RenderSequence(SequenceSlot& s, double prev, double pos) {
    if (s.TargetGone()) {
        s.killed = true;
        return;
    }
    const bool first = !s.rendered;
    s.rendered = true;
    const double d = s.duration;
    if (d <= 0) {
        // Without a length all items sit at 0, so one pass over that point plays them and later
        // calls have nothing to do.
        if (first) Segment(s, 0, 0, true);
        return;
    }
    const bool yoyo = s.loopType == LoopType::Yoyo;
    // Maps loop time to timeline time through yoyo and ease. Segment takes its direction from the
    // results, so an ease that dips back also moves the items backwards for a while.
    auto eased = [&](double local, int64_t loop) {
        float f = static_cast<float>(local / d);
        if (yoyo && (loop & 1)) f = 1.0f - f;
        return static_cast<float>(d) * Eased(s, f);
    };
    const LoopPos a = Split(s, prev);
    const LoopPos b = Split(s, pos);
    if (pos >= prev) {
        for (int64_t loop = a.loop; loop <= b.loop; ++loop) {
            const bool entering = loop != a.loop;
            if (entering && !yoyo) Rewind(s);
            double from = entering ? 0.0 : a.local;
            double to = loop == b.loop ? b.local : d;
            // The start point counts only on the first render or on entering a loop; otherwise the
            // segment before has already covered it.
            Segment(s, eased(from, loop), eased(to, loop), entering || first);
            if (s.killed) return;
        }
    } else {
        // Only when an enclosing sequence plays this one backwards.
        for (int64_t loop = a.loop; loop >= b.loop; --loop) {
            const bool entering = loop != a.loop;
            // An earlier loop is entered from its end, so the items are first brought there before
            // being played back.
            if (entering && !yoyo) Segment(s, 0, static_cast<float>(d), true);
            double from = entering ? d : a.local;
            double to = loop == b.loop ? b.local : 0.0;
            Segment(s, eased(from, loop), eased(to, loop), false);
            if (s.killed) return;
        }
    }
}

// Moves the items from timeline time a to b. Forwards the range is open at a unless includeStart
// is set, so a callback at 0.5 runs in the segment that ends at 0.5 and not again in the next.
void TweenManager::Segment(SequenceSlot& s, float a, float b, bool includeStart) {
    // Items are not added once a sequence has started, so references into items stay valid.
    if (b >= a) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& it = s.items[i];
            if (!it.gen) {
                if (!it.fired && it.start <= b && (it.start > a || (includeStart && it.start >= a))) {
                    it.fired = true;
                    if (it.callback) it.callback();
                    if (s.killed) return;
                }
                continue;
            }
            TweenCore* c = Resolve(it.ref, it.gen);
            if (!c || c->killed || it.start > b) continue;
            const double total = c->TotalDuration();
            // A child that finished before this segment is left alone; writing its end value each
            // frame would fight a later tween on the same property.
            if (c->completed && it.start + total <= a) continue;
            // A child on the line from 0.5 to 1.0 gets 0.5 when b is 1.3, so it lands on its end
            // even if the frame passes it.
            ChildGoto(*c, std::clamp(static_cast<double>(b) - it.start, 0.0, total));
            if (s.killed) return;
        }
        return;
    }
    // Backwards in reverse order, so where items share a property the earlier one writes last and
    // its value stands.
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& it = s.items[i];
        if (!it.gen) {
            // Callbacks do not run backwards; passing one only arms it for the next forward run.
            if (it.start >= b && it.start <= a) it.fired = false;
            continue;
        }
        TweenCore* c = Resolve(it.ref, it.gen);
        // A child that never started has no captured start value to return to.
        if (!c || c->killed || !c->started || it.start > a) continue;
        const double total = c->TotalDuration();
        if (it.start + total < b) continue;
        const double p = std::clamp(static_cast<double>(b) - it.start, 0.0, total);
        if (p < total) c->completed = false;
        ChildGoto(*c, p);
        if (s.killed) return;
    }
}

// Puts started items back to their start, last one first. With x going 0 to 1 and then 1 to 2,
// this writes 1 and then 0; the other order would leave x at 1 for the new loop.
void TweenManager::Rewind(SequenceSlot& s) {
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& it = s.items[i];
        it.fired = false;
        if (!it.gen) continue;
        TweenCore* c = Resolve(it.ref, it.gen);
        if (!c || c->killed || !c->started) continue;
        const double prev = c->position;
        // Bypasses Goto, so the item's own OnUpdate and OnComplete do not run for the reset.
        c->position = 0;
        c->completed = false;
        if (c->isSequence) {
            RenderSequence(static_cast<SequenceSlot&>(*c), prev, 0);
        } else {
            Render(static_cast<TweenSlot&>(*c), 0);
        }
    }
}

// Starts the child when the timeline first reaches it, so it picks up the value left by the tweens
// before it.
void TweenManager::ChildGoto(TweenCore& child, double pos) {
    if (!child.started && !Startup(child)) return;
    Goto(child, pos, false);
}

// Marks the tween; its slot stays until the next Flush. `completing` stops an OnComplete that
// kills its own tween from completing it again. For a nested tween `complete` has no effect, since
// its position belongs to the sequence.
void TweenManager::Kill(TweenCore& c, bool complete) {
    if (!c.inUse || c.killed || c.completing) return;
    if (complete && !c.parent) {
        c.completing = true;
        if (!c.started && !Startup(c)) return;
        // An endless tween needs a finite end to jump to, so it finishes its current loop: at
        // position 2.3 with duration 1 the count becomes 3.
        if (c.loops < 0) c.loops = static_cast<int>(Split(c, c.position).loop) + 1;
        Goto(c, c.TotalDuration(), true);
    }
    c.killed = true;
}

void TweenManager::From(TweenSlot& t) {
    // Rotations and jumps are refused; a rotation would also need the axis and angles that Startup
    // derives.
    if (t.started || t.parent || t.kind != TweenKind::Value) {
        Log::Warning("Tween.From: only for value tweens that have not started");
        return;
    }
    if (t.fromApplied || t.TargetGone()) return;
    float cur[4] = {0, 0, 0, 1};
    t.read(cur);
    float v[4] = {cur[0], cur[1], cur[2], cur[3]};
    for (int d = 0; d < t.dims; ++d) {
        if (!(t.mask & (1u << d))) continue;
        // The current value becomes the end. With current 5 and given 2 the tween runs from 2 to
        // 5, or from 7 to 5 when relative.
        t.from[d] = t.relative ? cur[d] + t.to[d] : t.to[d];
        t.to[d] = cur[d];
        v[d] = t.from[d];
    }
    t.relative = false;
    t.fromApplied = true;
    t.write(v);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const uint32_t slot = target->Slot();
    const uint32_t gen = target->Generation();
    auto match = [&](const TweenCore& c) {
        return c.inUse && !c.killed && c.targetGen == gen && c.targetSlot == slot;
    };
    int n = 0;
    // Top level first, in creation order, so completion callbacks run in a predictable order.
    for (std::vector<Entry>* list : {&active_, &pending_}) {
        // The size is read again on each step because a completion callback may add tweens; a new
        // one on the same target is killed as well.
        for (size_t i = 0; i < list->size(); ++i) {
            TweenCore* c = Resolve((*list)[i].ref, (*list)[i].gen);
            if (c && !c->parent && match(*c)) {
                ++n;
                Kill(*c, complete);
            }
        }
    }
    // Nested ones just stop playing; their sequence goes on.
    for (uint32_t i = 0; i < tweens_->Capacity(); ++i) {
        TweenSlot& t = (*tweens_)[i];
        if (t.parent && match(t)) {
            ++n;
            // Set directly, so no callbacks run. The sequence keeps its length and the item's time
            // passes empty.
            t.killed = true;
        }
    }
    for (uint32_t i = 0; i < sequences_->Capacity(); ++i) {
        SequenceSlot& s = (*sequences_)[i];
        if (s.parent && match(s)) {
            ++n;
            s.killed = true;
        }
    }
    return n;
}

void TweenManager::Add(uint32_t seqRef, uint32_t seqGen, Tween child, Place place, float atTime) {
    auto* s = static_cast<SequenceSlot*>(Resolve(seqRef, seqGen));
    if (!s || s->killed) return;
    if (s->started) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return;
    }
    TweenCore* c = Resolve(child.ref_, child.gen_);
    if (!c || c->killed || c->started || c->parent || c == s) {
        Log::Warning(
            "Sequence: only a fresh tween can be added (not started, killed or "
            "nested)");
        return;
    }
    // The child may be a sequence that already contains this one. Accepting it would close a loop
    // of parents that IsActive and Release would follow without end.
    for (uint32_t p = s->parent; p; p = (*sequences_)[p - 1].parent)
        if (&(*sequences_)[p - 1] == c) {
            Log::Warning("Sequence: cannot add a sequence to itself");
            return;
        }
    if (c->loops < 0) {
        Log::Warning("Sequence: a nested tween cannot loop for ever; it plays once");
        c->loops = 1;
    }
    // Join uses the start of the last item before its delay. On a line of length 2, appending a
    // tween with delay 0.5 and duration 1 starts it at 2.5 and extends the line to 3.5, while a
    // following Join counts from 2.
    float base = place == Place::Append ? s->duration
                 : place == Place::Join ? s->lastStart
                                        : std::max(0.0f, atTime);
    SequenceItem item;
    item.ref = child.ref_;
    item.gen = child.gen_;
    item.start = base + c->delay;
    s->items.push_back(std::move(item));
    s->lastStart = base;
    s->duration = std::max(s->duration, base + c->delay + static_cast<float>(c->TotalDuration()));
    c->delayElapsed = c->delay;  // the delay is now an offset on the timeline
    // From here on Update and Flush treat the tween as nested.
    c->parent = (seqRef & ~SEQ_BIT) + 1;
}

// The item's gen stays 0, which is how Segment tells a callback from a tween. lastStart is not
// touched, so a later Join still lines up with the last tween.
void TweenManager::AddCallback(uint32_t seqRef, uint32_t seqGen, TweenCallback cb, bool append,
                               float atTime) {
    auto* s = static_cast<SequenceSlot*>(Resolve(seqRef, seqGen));
    if (!s || s->killed) return;
    if (s->started) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return;
    }
    SequenceItem item;
    item.start = append ? s->duration : std::max(0.0f, atTime);
    item.callback = std::move(cb);
    // A callback inserted past the end lengthens the line, as otherwise it would never be reached.
    s->duration = std::max(s->duration, item.start);
    s->items.push_back(std::move(item));
}

void TweenManager::AddInterval(uint32_t seqRef, uint32_t seqGen, float seconds, bool prepend) {
    auto* s = static_cast<SequenceSlot*>(Resolve(seqRef, seqGen));
    // Written as a negated test so that NaN is refused along with zero and negative lengths.
    if (!s || s->killed || !(seconds > 0)) return;
    if (s->started) {
        Log::Warning("Sequence: cannot add to a sequence that has started");
        return;
    }
    if (prepend) {
        for (SequenceItem& it : s->items) it.start += seconds;
        // Shifted with the items so that a following Join still meets the last tween.
        s->lastStart += seconds;
    }
    s->duration += seconds;
}

}  // namespace engine
