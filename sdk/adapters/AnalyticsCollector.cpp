#include "sdk/adapters/AnalyticsCollector.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/platform/WebRequest.h"
#include "sdk/util/HDebug.h"

namespace sdk {

AnalyticsCollector::AnalyticsCollector(std::string url) : url_(std::move(url)) {}

void AnalyticsCollector::Add(std::string jsonLine) {
    if (pending_.size() >= MAX_PENDING) {
        if (!dropWarned_) HDebug::LogWarning("analytics collector unreachable; dropping the oldest lines");
        dropWarned_ = true;
        pending_.pop_front();
    }
    if (pending_.empty()) oldestAt_ = lastNow_;
    pending_.push_back(std::move(jsonLine));
}

void AnalyticsCollector::Tick(double now) {
    lastNow_ = now;
    if (pending_.empty() || *inFlight_ || now < retryAt_) return;
    if (pending_.size() >= BATCH_SIZE || now - oldestAt_ >= FLUSH_INTERVAL) Post();
}

void AnalyticsCollector::Flush() {
    if (!pending_.empty() && !*inFlight_) Post();
}

size_t AnalyticsCollector::FlushBlocking(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    size_t sent = 0;
    while (!pending_.empty()) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0.05) break;
        const size_t n = std::min(pending_.size(), BATCH_SIZE * 5);
        std::string body = "[";
        for (size_t i = 0; i < n; ++i) {
            if (i) body += ',';
            body += pending_[i];
        }
        body += ']';
        engine::WebResponse r =
            engine::WebRequest::Post(url_, std::move(body)).SetTimeout(static_cast<float>(left)).SendBlocking();
        if (!r.ok) {
            HDebug::LogWarning("analytics collector: the last " + std::to_string(pending_.size()) +
                               " lines could not be posted at quit: " + r.error);
            break;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        sent += n;
    }
    return sent;
}

void AnalyticsCollector::Post() {
    const size_t n = std::min(pending_.size(), BATCH_SIZE * 5);
    auto batch = std::make_shared<std::deque<std::string>>(pending_.begin(), pending_.begin() + n);
    pending_.erase(pending_.begin(), pending_.begin() + n);
    std::string body = "[";
    for (size_t i = 0; i < batch->size(); ++i) {
        if (i) body += ',';
        body += (*batch)[i];
    }
    body += ']';
    *inFlight_ = true;
    // The collector outlives its posts (it lives as long as the manager); the flag is shared so a
    // reply after shutdown touches nothing freed.
    std::weak_ptr<bool> alive = inFlight_;
    engine::WebRequest::Post(url_, std::move(body))
        .SetTimeout(10)
        .Send([this, alive, batch](const engine::WebResponse& r) {
            auto flag = alive.lock();
            if (!flag) return;
            *flag = false;
            if (r.ok) {
                failures_ = 0;
                dropWarned_ = false;
                oldestAt_ = lastNow_;
                return;
            }
            ++failures_;
            retryAt_ = lastNow_ + std::min(300.0, 5.0 * std::pow(2.0, std::min(failures_, 6) - 1));
            if (failures_ == 1) HDebug::LogWarning("analytics collector post failed: " + r.error);
            pending_.insert(pending_.begin(), batch->begin(), batch->end());
            while (pending_.size() > MAX_PENDING) pending_.pop_front();
            oldestAt_ = lastNow_ - FLUSH_INTERVAL;
        });
}

}  // namespace sdk
