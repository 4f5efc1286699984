#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace sdk {

// Posts analytics lines to a collector address in batches (a JSON array of the same objects the
// local log holds). A failed post keeps its batch and sends exactly that batch again later, with a
// growing pause, so the collector can recognise a resend by its id; the backlog is bounded so an
// unreachable collector cannot grow memory without end. Each post names the installation
// (X-Webline-Install), the batch (X-Webline-Batch) and the sender's clock (X-Webline-Clock).
class AnalyticsCollector {
  public:
    static constexpr size_t BATCH_SIZE = 20;
    static constexpr size_t MAX_PENDING = 2000;
    static constexpr double FLUSH_INTERVAL = 10.0;

    explicit AnalyticsCollector(std::string url, std::string installId = "anonymous");
    void Add(std::string jsonLine);
    // Called each frame with the real time; posts when a batch is full or old enough.
    void Tick(double now);
    // Posts everything pending at once (the app goes to the background).
    void Flush();
    // Posts everything pending now, waiting for the replies, within `timeoutSeconds` in all (quit:
    // no later frame would deliver them). Lines not accepted stay pending. Returns how many were.
    size_t FlushBlocking(double timeoutSeconds);
    // Lines not yet taken by the collector, the batch on its way included.
    size_t PendingCount() const { return pending_.size() + batchLines_; }
    bool InFlight() const { return *inFlight_; }

  private:
    void Post();
    // Moves the oldest pending lines into the batch to send, under a new id.
    void TakeBatch();
    void Send();
    std::string url_;
    std::string installId_;
    std::string session_;  // makes batch ids unique across runs of one installation
    long batchNumber_ = 0;
    std::deque<std::string> pending_;
    // The batch being sent, or waiting to be sent again after a failure: its id and its body.
    std::string batchId_, batchBody_;
    size_t batchLines_ = 0;
    std::shared_ptr<bool> inFlight_ = std::make_shared<bool>(false);
    double oldestAt_ = -1;
    double retryAt_ = 0;
    double lastNow_ = 0;
    int failures_ = 0;
    bool dropWarned_ = false;
};

}  // namespace sdk
