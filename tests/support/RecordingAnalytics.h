/*
 * Stores events and user properties in call order in a Shared that the caller owns, so a test can
 * read them without reaching the service, even after the service is gone. User ids and crash
 * reports are dropped.
 */
#pragma once
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsService.h"

namespace testing_support {

// An analytics service that keeps what it was given, ready at once.
class RecordingAnalytics : public sdk::AnalyticsService {
public:
    struct Event {
        std::string name;
        sdk::AnalyticsParams params;
    };
    // Must outlive the service, which keeps only a pointer to it.
    struct Shared {
        std::vector<Event> events;
        std::vector<std::pair<std::string, std::string>> properties;
        bool available = true;
    };
    explicit RecordingAnalytics(Shared* s) : s_(s) {}

    // Answers before returning, with the value available has at that moment, so a test must clear
    // it before the check runs.
    void CheckDependencies(std::function<void(bool, std::string)> done) override {
        done(s_->available, s_->available ? "Available" : "UnavailableOther");
    }
    std::string InstanceId() override { return "test"; }
    void LogEvent(const std::string& name, const sdk::AnalyticsParams& params) override {
        s_->events.push_back({name, params});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        s_->properties.emplace_back(name, value);
    }
    void SetUserId(const std::string&) override {}
    void LogCrashReport(const std::string&) override {}
    void SetCrashReportCustomKey(const std::string&, const std::string&) override {}

private:
    Shared* s_;
};

}  // namespace testing_support
