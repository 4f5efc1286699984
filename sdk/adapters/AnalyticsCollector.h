#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace sdk {

// Posts analytics lines to a collector address in batches (a JSON array of the same objects the
// local log holds). A failed post keeps its lines and retries later with a growing pause; the
// backlog is bounded so an unreachable collector cannot grow memory without end.
class AnalyticsCollector {
  public:
    static constexpr size_t BATCH_SIZE = 20;
    static constexpr size_t MAX_PENDING = 2000;
    static constexpr double FLUSH_INTERVAL = 10.0;

    explicit AnalyticsCollector(std::string url);
    void Add(std::string jsonLine);
    // Called each frame with the real time; posts when a batch is full or old enough.
    void Tick(double now);
    // Posts everything pending at once (the app goes to the background).
    void Flush();
    // Posts everything pending now, waiting for the replies, within `timeoutSeconds` in all (quit:
    // no later frame would deliver them). Lines not accepted stay pending. Returns how many were.
    size_t FlushBlocking(double timeoutSeconds);
    size_t PendingCount() const { return pending_.size(); }
    bool InFlight() const { return *inFlight_; }

  private:
    void Post();
    std::string url_;
    std::deque<std::string> pending_;
    std::shared_ptr<bool> inFlight_ = std::make_shared<bool>(false);
    double oldestAt_ = -1;
    double retryAt_ = 0;
    double lastNow_ = 0;
    int failures_ = 0;
    bool dropWarned_ = false;
};

}  // namespace sdk
