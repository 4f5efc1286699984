/*
 * Runs coroutines as tasks that wait for a frame, a time, a predicate or a fixed step. Start runs
 * a routine to its first wait; ResumeFrame and ResumeFixed continue it when that wait is over. A
 * task holds a chain of nested coroutines linked by each promise's parent, with top as the
 * innermost: awaiting a child pushes, finishing pops. Finished and stopped tasks stay in the
 * active list until Sweep recycles them, while their coroutine frames go back to a size-class
 * pool.
 */
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Size-class pool for coroutine frames: freed frames are kept for reuse, never returned.
class FramePool {
public:
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t Classes = 64;  // frames up to 4 KiB are pooled

    void* Allocate(std::size_t size) {
        // Rounds up to whole granules: 100 bytes gives class 2, a 128-byte block. Class 63, up to
        // 4032 bytes, is the largest kept.
        std::size_t c = (size + Granule - 1) / Granule;
        if (c >= Classes) return ::operator new(size);
        auto& list = free_[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(c * Granule);
    }
    // The size must equal the one given to Allocate, or the block lands in the wrong class. The
    // lists take no lock, so routines must not be created or freed on several threads at once.
    void Release(void* p, std::size_t size) {
        std::size_t c = (size + Granule - 1) / Granule;
        if (c >= Classes) {
            ::operator delete(p);
            return;
        }
        free_[c].push_back(p);
    }

private:
    std::array<std::vector<void*>, Classes> free_;
};

FramePool& Pool() {
    static FramePool* pool = new FramePool();  // lives for the process; frames may outlive statics
    return *pool;
}

RoutineScheduler* g_current = nullptr;

// Valid only for handles of Routine coroutines, since the address is reinterpreted without a
// check.
Routine::promise_type& PromiseOf(std::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address()).promise();
}

void DestroyStack(RoutineTask* t) {
    std::coroutine_handle<> h = t->top;
    while (h) {
        // The parent link lives in the frame, so it is read before destroy frees it.
        std::coroutine_handle<> parent = PromiseOf(h).parent;
        h.destroy();
        h = parent;
    }
    t->top = {};
    t->root = {};
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { Pool().Release(p, size); }

void Routine::promise_type::unhandled_exception() {
    // Not rethrowing lets the coroutine go on to its final suspend point, as a normal return
    // would.
    Log::Error("routine ended by an exception");
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* t = p.task;
    // Task and parent are copied out because h.destroy() frees the promise, and this awaiter with
    // it; nothing after that call may touch either.
    std::coroutine_handle<> parent = p.parent;
    if (!t) return std::noop_coroutine();  // never started; the owner destroys it
    h.destroy();
    if (parent) {
        t->top = parent;
        // Returning the handle transfers control straight to the parent, so long chains do not
        // deepen the native stack.
        return parent;
    }
    t->top = {};
    t->root = {};
    t->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    RoutineTask* t = PromiseOf(parent).task;
    child.promise().task = t;
    child.promise().parent = parent;
    t->top = child;
    // The child starts at once, and its first wait replaces this kind. ResumeFrame does not wake a
    // task still marked Nested.
    t->kind = WaitKind::Nested;
    return child;
}

// Task records are recycled, so the id is what ties a handle to its own run; an old handle stops
// matching once Sweep zeroes the id.
bool RoutineHandle::Running() const { return task_ && task_->id == id_ && !task_->done && !task_->stopped; }
RoutineTask* RoutineHandle::Task() const { return Running() ? task_ : nullptr; }

namespace detail {
RoutineTask* TaskOf(std::coroutine_handle<> h) { return PromiseOf(h).task; }
void SuspendTask(RoutineTask* t, WaitKind kind, double until) {
    t->kind = kind;
    t->until = until;
    // Cleared here, so a predicate wait has to set its function after this call.
    t->predicate = nullptr;
    t->suspendFrame = Time::frameCount();
    t->suspendFixedStep = Time::fixedStepCount();
}
double GameNow() { return Time::time(); }
double RealNow() { return Time::realtimeSinceStartup(); }
}  // namespace detail

struct RoutineScheduler::Impl {
    std::vector<std::unique_ptr<RoutineTask>> storage;
    std::vector<RoutineTask*> freeTasks;
    std::vector<RoutineTask*> active;
    uint64_t nextId = 1;
};

RoutineScheduler::RoutineScheduler() : impl_(new Impl) {
    impl_->active.reserve(256);
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    // A scheduler constructed later may have taken over as current, and must stay so.
    if (g_current == this) g_current = nullptr;
    delete impl_;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    RoutineTask* t;
    if (!impl_->freeTasks.empty()) {
        t = impl_->freeTasks.back();
        impl_->freeTasks.pop_back();
    } else {
        impl_->storage.push_back(std::make_unique<RoutineTask>());
        t = impl_->storage.back().get();
    }
    *t = RoutineTask{};
    t->id = impl_->nextId++;
    t->owner = owner;
    t->root = routine.Release();
    // The task now owns the frame. This link must be set before the first resume, because
    // FinalAwaiter takes a null task to mean never started and leaves the frame alone.
    t->root.promise().task = t;
    t->top = t->root;
    // Listed before it runs, so StopAll can find it even during its first stretch.
    impl_->active.push_back(t);
    RoutineHandle handle(t, t->id);
    Resume(t);  // runs up to its first wait, like a call
    return handle;
}

void RoutineScheduler::Resume(RoutineTask* t) {
    t->running = true;
    t->top.resume();
    t->running = false;
    // A routine stopped from within its own code is destroyed here, once control has left it;
    // destroying a coroutine that is not suspended is undefined.
    if (t->stopped && !t->done) DestroyStack(t);
}

void RoutineScheduler::Stop(RoutineTask* t) {
    if (t->stopped || t->done) return;
    t->stopped = true;
    if (!t->running) DestroyStack(t);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (RoutineTask* t = h.Task()) Stop(t);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (RoutineTask* t : impl_->active)
        if (t->owner == owner) Stop(t);
}

void RoutineScheduler::ResumeFrame() {
    const uint64_t frame = Time::frameCount();
    // New routines started while resuming are appended and wait for a later frame.
    for (size_t i = 0; i < impl_->active.size(); ++i) {
        RoutineTask* t = impl_->active[i];
        if (t->stopped || t->done || t->running) continue;
        // A task that suspended in frame 10 is first considered in frame 11, so it cannot resume
        // twice in one frame.
        if (t->suspendFrame >= frame) continue;
        bool due = false;
        switch (t->kind) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::GameTime: due = detail::GameNow() >= t->until; break;
            case WaitKind::RealTime: due = detail::RealNow() >= t->until; break;
            case WaitKind::Predicate: due = t->predicate(t->predicateCtx) == t->predicateWanted; break;
            case WaitKind::FixedUpdate:
            case WaitKind::Nested: break;
        }
        if (due) Resume(t);
    }
    Sweep();
}

void RoutineScheduler::ResumeFixed() {
    const uint64_t step = Time::fixedStepCount();
    for (size_t i = 0; i < impl_->active.size(); ++i) {
        RoutineTask* t = impl_->active[i];
        if (t->stopped || t->done || t->running) continue;
        // A task suspended during step 5 resumes at step 6. Tasks that end here remain listed
        // until the next Sweep and are skipped by the check above.
        if (t->kind == WaitKind::FixedUpdate && t->suspendFixedStep < step) Resume(t);
    }
}

// Compacts the list in place and keeps its order: done A, live B, stopped C, live D becomes B, D.
// A running task stays even if stopped, because Resume still uses its record.
void RoutineScheduler::Sweep() {
    auto& a = impl_->active;
    size_t w = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        RoutineTask* t = a[i];
        if ((t->done || t->stopped) && !t->running) {
            if (t->top) DestroyStack(t);
            // Real ids start at 1, so zero matches no handle that Start returned.
            t->id = 0;
            impl_->freeTasks.push_back(t);
        } else {
            a[w++] = t;
        }
    }
    a.resize(w);
}

void RoutineScheduler::Clear() {
    for (RoutineTask* t : impl_->active) {
        t->stopped = true;
        // A task that calls Clear on its own scheduler is only marked; Resume destroys its frames
        // when control returns there.
        if (!t->running && t->top) DestroyStack(t);
    }
    Sweep();
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (RoutineTask* t : impl_->active)
        if (!t->done && !t->stopped) ++n;
    return n;
}

}  // namespace engine
