#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"

namespace sdk {

// Takes work from any thread and runs it on the main thread, in enqueue order, all pending items
// in the frame that sees them. Each item runs as a routine of the dispatcher.
class HBTMainThreadDispatcher : public engine::Component {
  public:
    static HBTMainThreadDispatcher* Instance();

    // Safe from any thread.
    void Enqueue(std::function<void()> callback);
    // The routine is built on the main thread when the item runs: coroutine frames come from the
    // engine's pool, which belongs to the main thread.
    void Enqueue(std::function<engine::Routine()> makeRoutine);

    // Posts to the dispatcher when there is one, else to the engine's main-thread queue.
    static void Post(std::function<void()> callback);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine RunOnce(std::function<void()> callback);
    std::mutex mutex_;
    std::deque<std::function<void()>> executionQueue_;
    bool isInstance_ = false;
};

}  // namespace sdk
