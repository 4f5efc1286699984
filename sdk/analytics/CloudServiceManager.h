#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/analytics/AnalyticsParam.h"
#include "sdk/analytics/RemoteConfigValue.h"
#include "sdk/util/Event.h"

namespace sdk {

class AnalyticsService;
class AnalyticsCollector;
class RemoteConfigSource;

// Gateway to the analytics / crash-report service. Everything sent before the service is ready is
// queued and handed over in arrival order once it is.
class CloudServiceManager {
  public:
    static CloudServiceManager& Instance();
    // Drops the instance (tests, process end). The next Instance() starts fresh.
    static void Shutdown();

    // The service to talk to; the composition root sets the local JSON-lines one by default.
    void SetService(std::unique_ptr<AnalyticsService> service);
    bool HasService() const { return service_ != nullptr; }
    bool HasRemoteConfigSource() const { return remoteConfigSource_ != nullptr; }
    void Initialize(bool messaging);
    bool IsInitialized() const { return isInitialized_; }

    void LogEvent(const std::string& name, const AnalyticsParams& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& userId);
    void LogCrashReport(const std::string& message);
    void SetCrashReportCustomKey(const std::string& key, const std::string& value);

    // Observers of what actually reached the service (the sim trace listens here).
    using EventObserver = std::function<void(const std::string& name, const AnalyticsParams&)>;
    using PropertyObserver = std::function<void(const std::string& name, const std::string& value)>;
    void AddSentObservers(EventObserver onEvent, PropertyObserver onProperty);

    size_t QueuedEventCount() const { return eventQueue_.size(); }

    // Remote configuration: the app's defaults join the SDK's (an app key replaces the SDK's),
    // are registered, then fetched. Values read before a fetch are the defaults.
    void SetRemoteConfigSource(std::unique_ptr<RemoteConfigSource> source);
    void InitializeRemoteConfig(const RemoteConfigValues& defaults);
    // The SDK's own remote keys with the values used until a fetch says otherwise.
    static RemoteConfigValues DefaultRemoteConfigValues();
    void FetchRemoteConfig();
    bool IsRemoteConfigReady() const { return isRemoteConfigReady_; }
    bool IsRemoteConfigFetched() const { return isRemoteConfigFetched_; }
    bool IsRemoteConfigFetchError() const { return isRemoteConfigFetchError_; }
    bool GetRCBoolValue(const std::string& key) const;
    std::string GetRCStringValue(const std::string& key) const;
    int64_t GetRCLongValue(const std::string& key) const;
    double GetRCDoubleValue(const std::string& key) const;
    Event<bool> OnRemoteConfigFetchCompleted;
    static constexpr int64_t REMOTE_CONFIG_CACHE_SECONDS = 600;

    // Also posts what reaches the service to a collector address, in batches.
    void SetCollector(std::unique_ptr<AnalyticsCollector> collector);
    AnalyticsCollector* Collector() const { return collector_.get(); }
    // Each frame (the SDK root calls it): collector batches.
    void Tick(double realtime);
    // The app goes to the background: post what is pending now.
    void FlushCollector();
    // The app quits: post what is pending and wait for it, within QUIT_FLUSH_SECONDS.
    static constexpr double QUIT_FLUSH_SECONDS = 3.0;
    void FlushCollectorAtQuit();
    bool IsMessagingInitialized() const { return messagingInitialized_; }

  private:
    CloudServiceManager();
    ~CloudServiceManager();
    void InitializeMessaging();
    void InitializeRemoteConfigInternal();
    void OnFetchFinished(bool ok, RemoteConfigValues values);
    const RemoteConfigValue* FindRC(const std::string& key) const;
    void OnDependencies(bool available, const std::string& status);
    void SendEvent(const std::string& name, const AnalyticsParams& parameters);
    void SendProperty(const std::string& name, const std::string& value);

    std::unique_ptr<AnalyticsService> service_;
    bool isInitialized_ = false;
    bool initializing_ = false;
    bool messagingPending_ = false;
    std::string userId_;
    std::deque<std::pair<std::string, AnalyticsParams>> eventQueue_;
    std::deque<std::pair<std::string, std::string>> propertyQueue_;
    std::deque<std::string> crashLogQueue_;
    std::deque<std::pair<std::string, std::string>> crashKeyQueue_;
    std::vector<EventObserver> eventObservers_;
    std::vector<PropertyObserver> propertyObservers_;

    RemoteConfigValues defaultRemoteConfigValues_;
    RemoteConfigValues fetchedRemoteConfigValues_;
    std::unique_ptr<RemoteConfigSource> remoteConfigSource_;
    std::unique_ptr<AnalyticsCollector> collector_;
    bool remoteConfigPending_ = false;
    bool isRemoteConfigReady_ = false;
    bool isRemoteConfigFetched_ = false;
    bool isRemoteConfigFetchError_ = false;
    bool messagingInitialized_ = false;
    // Guards against a fetch reply arriving after Shutdown.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
