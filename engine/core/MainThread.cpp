/*
 * Collects callbacks posted by other threads under a mutex and runs them in order on the thread
 * that calls Drain.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    std::vector<std::function<void()>> running;
    // Until MarkCurrentAsMain runs, the main thread is whichever one first touches the queue.
    std::thread::id main = std::this_thread::get_id();
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(fn));
}

int MainThread::Drain() {
    Queue& q = Q();
    {
        std::lock_guard lock(q.mutex);
        if (q.items.empty()) return 0;
        // Swapping frees the lock before callbacks run, so they may Post; that work waits for the
        // next Drain.
        q.running.swap(q.items);
    }
    int n = 0;
    for (auto& fn : q.running) {
        fn();
        ++n;
    }
    q.running.clear();
    return n;
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == Q().main; }
void MainThread::MarkCurrentAsMain() { Q().main = std::this_thread::get_id(); }

}  // namespace engine
