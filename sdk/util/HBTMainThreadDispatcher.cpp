/*
 * Queues callbacks from other threads and starts them as coroutines in Update. Post finds the
 * current dispatcher under g_instanceMutex and, without one, uses the engine's queue. The queue
 * has its own mutex_, taken after g_instanceMutex in Post; keep that order wherever both are held.
 */
#include "sdk/util/HBTMainThreadDispatcher.h"

#include "engine/core/MainThread.h"

namespace sdk {
namespace {

std::mutex g_instanceMutex;
HBTMainThreadDispatcher* g_instance = nullptr;

}  // namespace

HBTMainThreadDispatcher* HBTMainThreadDispatcher::Instance() {
    std::lock_guard lock(g_instanceMutex);
    return g_instance;
}

void HBTMainThreadDispatcher::Awake() {
    std::lock_guard lock(g_instanceMutex);
    // The first dispatcher stays in charge; a second one disables itself and leaves isInstance_
    // false, so its Update does nothing.
    if (g_instance && g_instance != this) {
        SetEnabled(false);
        return;
    }
    g_instance = this;
    isInstance_ = true;
}

void HBTMainThreadDispatcher::OnDestroy() {
    std::lock_guard lock(g_instanceMutex);
    if (g_instance == this) g_instance = nullptr;
}

void HBTMainThreadDispatcher::Enqueue(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    // The callback is moved out when the item runs, so an item can run just once.
    executionQueue_.push_back(
        [this, cb = std::move(callback)]() mutable { StartCoroutine(RunOnce(std::move(cb))); });
}

void HBTMainThreadDispatcher::Enqueue(std::function<engine::Routine()> makeRoutine) {
    std::lock_guard lock(mutex_);
    executionQueue_.push_back([this, make = std::move(makeRoutine)] { StartCoroutine(make()); });
}

void HBTMainThreadDispatcher::Post(std::function<void()> callback) {
    // The lock is held through Enqueue so that OnDestroy cannot withdraw the dispatcher between
    // the test and the call.
    std::lock_guard lock(g_instanceMutex);
    if (g_instance)
        g_instance->Enqueue(std::move(callback));
    else
        engine::MainThread::Post(std::move(callback));
}

// The callback is taken by value so that the coroutine frame owns it after the queue item is gone.
engine::Routine HBTMainThreadDispatcher::RunOnce(std::function<void()> callback) {
    callback();
    co_await engine::NextFrame{};
}

void HBTMainThreadDispatcher::Update() {
    if (!isInstance_) return;
    // One item at a time, so an item may enqueue more and they still run this frame, in order.
    while (true) {
        std::function<void()> item;
        {
            std::lock_guard lock(mutex_);
            if (executionQueue_.empty()) return;
            item = std::move(executionQueue_.front());
            executionQueue_.pop_front();
        }
        // Runs after mutex_ is released; an item that calls Enqueue would otherwise lock the same
        // mutex twice.
        item();
    }
}

}  // namespace sdk
