#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/analytics/AnalyticsParam.h"

namespace sdk {

class AnalyticsService;

// Gateway to the analytics / crash-report service. Everything sent before the service is ready is
// queued and handed over in arrival order once it is.
class CloudServiceManager {
public:
    static CloudServiceManager& Instance();
    // Drops the instance (tests, process end). The next Instance() starts fresh.
    static void Shutdown();

    // The service to talk to; the composition root sets the local JSON-lines one by default.
    void SetService(std::unique_ptr<AnalyticsService> service);
    void Initialize(bool messaging);
    bool IsInitialized() const { return _isInitialized; }

    void LogEvent(const std::string& name, const AnalyticsParams& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& userId);
    void LogCrashReport(const std::string& message);
    void SetCrashReportCustomKey(const std::string& key, const std::string& value);

    // Observers of what actually reached the service (the sim trace listens here).
    using EventObserver = std::function<void(const std::string& name, const AnalyticsParams&)>;
    using PropertyObserver = std::function<void(const std::string& name, const std::string& value)>;
    void AddSentObservers(EventObserver onEvent, PropertyObserver onProperty);

    size_t QueuedEventCount() const { return _eventQueue.size(); }

private:
    CloudServiceManager() = default;
    void OnDependencies(bool available, const std::string& status);
    void SendEvent(const std::string& name, const AnalyticsParams& parameters);
    void SendProperty(const std::string& name, const std::string& value);

    std::unique_ptr<AnalyticsService> _service;
    bool _isInitialized = false;
    bool _initializing = false;
    bool _messagingPending = false;
    std::string _userId;
    std::deque<std::pair<std::string, AnalyticsParams>> _eventQueue;
    std::deque<std::pair<std::string, std::string>> _propertyQueue;
    std::deque<std::string> _crashLogQueue;
    std::deque<std::pair<std::string, std::string>> _crashKeyQueue;
    std::vector<EventObserver> _eventObservers;
    std::vector<PropertyObserver> _propertyObservers;
};

}  // namespace sdk
