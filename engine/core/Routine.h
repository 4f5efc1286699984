#pragma once
#include "engine/platform/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineTask;

// A timed routine: a C++20 coroutine owned by a component and driven by the frame loop.
//   Routine Blink() { while (true) { co_await GameHelper::WaitForSeconds(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
// Frames come from a recycling pool, so starting routines in steady play does not touch the heap.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a routine runs it as a nested step of the current one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle handle_;
};

// Handle of a started routine. Stays safe to use after the routine ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineTask* t, uint64_t id) : task_(t), id_(id) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    RoutineTask* Task() const;
    void Reset() { task_ = nullptr; id_ = 0; }

private:
    RoutineTask* task_ = nullptr;
    uint64_t id_ = 0;
};

enum class WaitKind : uint8_t { NextFrame, GameTime, RealTime, FixedUpdate, Predicate, Nested };

// One started routine: the stack of nested coroutines (innermost on top) and what it waits for.
struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> top;  // innermost running coroutine
    Routine::Handle root;
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    bool (*predicate)(void*) = nullptr;
    void* predicateCtx = nullptr;
    bool predicateWanted = true;
    uint64_t suspendFrame = 0;
    uint64_t suspendFixedStep = 0;
    bool stopped = false;
    bool running = false;
    bool done = false;
};

// Wait objects. WaitForSeconds is shared and immutable (see GameHelper's cache); the end time
// lives in the awaiting routine, so one object serves any number of routines at once.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitForFixedUpdate {};

namespace detail {
RoutineTask* TaskOf(std::coroutine_handle<> h);
void SuspendTask(RoutineTask* t, WaitKind kind, double until);
double GameNow();
double RealNow();

struct TimedAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        RoutineTask* t = h.promise().task;
        double now = kind == WaitKind::RealTime ? RealNow() : GameNow();
        SuspendTask(t, kind, now + seconds);
    }
    void await_resume() const noexcept {}
};

template <typename F, bool Wanted>
struct PredicateAwaiter {
    F fn;
    bool await_ready() { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        RoutineTask* t = h.promise().task;
        SuspendTask(t, WaitKind::Predicate, 0);
        t->predicate = [](void* ctx) { return static_cast<bool>((*static_cast<F*>(ctx))()); };
        t->predicateCtx = &fn;
        t->predicateWanted = Wanted;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::TimedAwaiter operator co_await(const WaitForSeconds& w) {
    return {WaitKind::GameTime, static_cast<double>(w.Seconds())};
}
inline detail::TimedAwaiter operator co_await(WaitForSecondsRealtime w) {
    return {WaitKind::RealTime, static_cast<double>(w.seconds)};
}
inline detail::TimedAwaiter operator co_await(NextFrame) { return {WaitKind::NextFrame, 0}; }
inline detail::TimedAwaiter operator co_await(WaitForFixedUpdate) { return {WaitKind::FixedUpdate, 0}; }

// co_await WaitUntil([this] { return ready; });
// The predicate must be trivially destructible (capture pointers, references and plain values):
// g++ 12 destroys some temporaries of a co_await expression twice, which is harmless only for
// such types. Keep owning handles (shared_ptr, std::function, strings) in a local instead.
template <typename F>
detail::PredicateAwaiter<F, true> WaitUntil(F fn) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitUntil: capture only pointers, references and plain values (see the note above)");
    return {std::move(fn)};
}
template <typename F>
detail::PredicateAwaiter<F, false> WaitWhile(F fn) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitWhile: capture only pointers, references and plain values (see the note above)");
    return {std::move(fn)};
}

// Drives every started routine. Owned by the runtime.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(Component* owner);

    void ResumeFrame();  // after Update: next-frame, time and predicate waits
    void ResumeFixed();  // inside each fixed step: WaitForFixedUpdate
    void Sweep();        // frees routines that ended or were stopped
    void Clear();
    size_t ActiveCount() const;

    static RoutineScheduler* Current();

private:
    void Resume(RoutineTask* t);
    void Stop(RoutineTask* t);
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
