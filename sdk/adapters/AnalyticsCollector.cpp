/*
 * Queues JSON lines and posts them in batches. Add fills pending_; Tick, called with the current
 * time, moves lines into batchBody_ when enough have gathered or the oldest has waited long
 * enough, and starts no post while another is under way. A batch stays in batchBody_ under its id
 * until it is accepted or refused, so a failed one is sent again before newer lines. FlushBlocking
 * empties both synchronously, within a time limit.
 */
#include "sdk/adapters/AnalyticsCollector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/platform/WebRequest.h"
#include "sdk/util/HDebug.h"
#include "sdk/util/SdkClock.h"

namespace sdk {

AnalyticsCollector::AnalyticsCollector(std::string url, std::string installId)
    : url_(std::move(url)), installId_(std::move(installId)) {
    // The random part keeps the batch ids of different launches apart, where a batch number alone
    // could repeat.
    std::random_device rd;
    session_ = fmt::format("{:08x}{:08x}", rd(), rd());
}

void AnalyticsCollector::Add(std::string jsonLine) {
    if (pending_.size() >= MAX_PENDING) {
        if (!dropWarned_) HDebug::LogWarning("analytics collector unreachable; dropping the oldest lines");
        dropWarned_ = true;
        pending_.pop_front();
    }
    // Add is given no time, so the line's age is counted from the latest Tick.
    if (pending_.empty()) oldestAt_ = lastNow_;
    pending_.push_back(std::move(jsonLine));
}

void AnalyticsCollector::Tick(double now) {
    lastNow_ = now;
    if (*inFlight_ || now < retryAt_) return;
    // A kept batch goes first and skips the size and age tests.
    if (!batchBody_.empty()) {
        Send();
        return;
    }
    if (pending_.empty()) return;
    if (pending_.size() >= BATCH_SIZE || now - oldestAt_ >= FLUSH_INTERVAL) Post();
}

// Sends without waiting for the retry delay or the batch thresholds, but does nothing while a post
// is under way.
void AnalyticsCollector::Flush() {
    if (*inFlight_) return;
    if (!batchBody_.empty())
        Send();
    else if (!pending_.empty())
        Post();
}

size_t AnalyticsCollector::FlushBlocking(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    size_t sent = 0;
    // A batch still on its way (or waiting for its retry) goes again under its own id: should the
    // first post have arrived after all, the collector counts it once.
    while (!batchBody_.empty() || !pending_.empty()) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        // Each post gets the time left as its timeout, so several batches share one limit; with
        // 0.05 seconds or less left, none is started.
        if (left <= 0.05) break;
        if (batchBody_.empty()) TakeBatch();
        engine::WebResponse r = engine::WebRequest::Post(url_, batchBody_)
                                    .SetHeader("X-Webline-Install", installId_)
                                    .SetHeader("X-Webline-Batch", batchId_)
                                    .SetHeader("X-Webline-Clock", std::to_string(SdkClock::NowUnixMillis()))
                                    .SetTimeout(static_cast<float>(left))
                                    .SendBlocking();
        if (!r.ok) {
            HDebug::LogWarning("analytics collector: the last " + std::to_string(PendingCount()) +
                               " lines could not be posted at quit: " + r.error);
            break;
        }
        sent += batchLines_;
        batchBody_.clear();
        batchLines_ = 0;
    }
    // Whatever reply the async post still gets must not resend or clear anything now.
    *inFlight_ = false;
    return sent;
}

void AnalyticsCollector::TakeBatch() {
    // BATCH_SIZE lines are enough to trigger a post, but a backlog goes out up to five times that
    // at once.
    const size_t n = std::min(pending_.size(), BATCH_SIZE * 5);
    batchBody_ = "[";
    for (size_t i = 0; i < n; ++i) {
        if (i) batchBody_ += ',';
        // Lines are joined as they are, so each must be a complete JSON value or the whole batch
        // is malformed.
        batchBody_ += pending_[i];
    }
    batchBody_ += ']';
    batchLines_ = n;
    batchId_ = session_ + "-" + std::to_string(++batchNumber_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

void AnalyticsCollector::Post() {
    TakeBatch();
    Send();
}

void AnalyticsCollector::Send() {
    *inFlight_ = true;
    // The collector outlives its posts (it lives as long as the manager); the flag is shared so a
    // reply after shutdown touches nothing freed.
    std::weak_ptr<bool> alive = inFlight_;
    engine::WebRequest::Post(url_, batchBody_)
        .SetHeader("X-Webline-Install", installId_)
        .SetHeader("X-Webline-Batch", batchId_)
        .SetHeader("X-Webline-Clock", std::to_string(SdkClock::NowUnixMillis()))
        .SetTimeout(10)
        .Send([this, alive](const engine::WebResponse& r) {
            auto flag = alive.lock();
            if (!flag) return;
            *flag = false;
            // A collector that refuses the batch as malformed will refuse it every time.
            if (r.ok || (r.status >= 400 && r.status < 500)) {
                if (!r.ok)
                    HDebug::LogWarning("analytics collector refused a batch: " + std::to_string(r.status));
                failures_ = 0;
                dropWarned_ = false;
                // Lines that gathered during the post wait a full interval from now, unless
                // BATCH_SIZE is reached first.
                oldestAt_ = lastNow_;
                batchBody_.clear();
                batchLines_ = 0;
                return;
            }
            ++failures_;
            // Waits 5, 10, 20, 40 and 80 seconds after the first five failures in a row, then 160
            // each time, counted from the latest Tick.
            retryAt_ = lastNow_ + std::min(300.0, 5.0 * std::pow(2.0, std::min(failures_, 6) - 1));
            if (failures_ == 1) HDebug::LogWarning("analytics collector post failed: " + r.error);
            while (pending_.size() + batchLines_ > MAX_PENDING && !pending_.empty()) pending_.pop_front();
        });
}

}  // namespace sdk
