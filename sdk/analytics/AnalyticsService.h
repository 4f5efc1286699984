#pragma once
#include <functional>
#include <string>

#include "sdk/analytics/AnalyticsParam.h"

namespace sdk {

// The analytics / crash-report side of the cloud service. The manager queues until the service
// says it is ready, then hands everything over in order.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Calls `done(available)` when the service can take events (possibly later, from any thread).
    virtual void CheckDependencies(std::function<void(bool available, std::string status)> done) = 0;
    virtual std::string InstanceId() = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogCrashReport(const std::string& message) = 0;
    virtual void SetCrashReportCustomKey(const std::string& key, const std::string& value) = 0;
    // Push-messaging topic subscription.
    virtual void SubscribeTopic(const std::string& /*topic*/) {}
};

}  // namespace sdk
