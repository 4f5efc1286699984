/*
 * Holds analytics traffic back until the service reports that it is available, then forwards it
 * live, and serves remote configuration values on top of built-in defaults. Initialize starts the
 * check, and OnDependencies opens the gate, starts pending messaging and configuration, and drains
 * the queues. Sent events and properties also go to the collector and the observers. Fetched
 * configuration is checked against the type of each default before FindRC can return it. Queues
 * and maps have no lock, so calls belong on the main thread, where the asynchronous replies are
 * also handled.
 */
#include "sdk/analytics/CloudServiceManager.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "sdk/adapters/AnalyticsCollector.h"
#include "sdk/adapters/HttpRemoteConfigSource.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/LocalAnalyticsService.h"
#include "sdk/util/SdkClock.h"

namespace sdk {
namespace {

// Covers creation and deletion of the instance, not its use.
std::mutex g_instanceMutex;
CloudServiceManager* g_instance = nullptr;

}  // namespace

// Creates the manager on first use. The mutex is not recursive, so neither the constructor nor
// anything destroyed in Shutdown may call back into Instance().
CloudServiceManager& CloudServiceManager::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) g_instance = new CloudServiceManager();
    return *g_instance;
}

// References obtained from Instance() end here and must not be kept across this call. Queued
// entries that were never sent are dropped with the object.
void CloudServiceManager::Shutdown() {
    std::lock_guard lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

// Filling the defaults here lets the GetRC methods answer sensibly before any initialization.
CloudServiceManager::CloudServiceManager() { defaultRemoteConfigValues_ = DefaultRemoteConfigValues(); }

// The type of each value matters as much as the value: AsDefaultKind converts fetched values to it
// or rejects them. An interval written as a double here would change what the service may send for
// that key.
RemoteConfigValues CloudServiceManager::DefaultRemoteConfigValues() {
    return {
        {"collapsible_banner_enabled", true},
        {"collapsible_banner_fallback_enabled", true},
        {"mrec_enabled", true},
        {"hbt_collapsible_banner_interval", int64_t{120}},
        {"hbt_latest_version", engine::Application::version()},
        {"enable_collapsible_banner_from_day", int64_t{0}},
        {"hbt_native_ads_enabled", true},
        {"collapsible_banner_expand_on_refresh_enabled", false},
        {"collapsible_banner_auto_refresh_interval", int64_t{60}},
        {"hbt_admob_aoa_enabled", true},
        {"hbt_yandex_aoa_enabled", false},
        {"hbt_admob_backup_enabled", true},
        {"hbt_interstitial_interval_in_seconds", int64_t{15}},
        {"hbt_interstitial_delay_at_first_open_in_seconds", int64_t{60}},
        {"hbt_android_admob_interstitial_ecpm", int64_t{100}},
        {"hbt_android_admob_rewarded_ecpm", int64_t{100}},
        {"hbt_native_overlay_refresh_interval", int64_t{60}},
    };
}

CloudServiceManager::~CloudServiceManager() {
    *alive_ = false;
}

// Has to come before Initialize, which does nothing without a service.
void CloudServiceManager::SetService(std::unique_ptr<AnalyticsService> service) {
    service_ = std::move(service);
}

void CloudServiceManager::Initialize(bool messaging) {
    // Noted before the early return, so a request for messaging made while the check is still
    // running is honoured when OnDependencies runs.
    if (messaging) messagingPending_ = true;
    // The initializing_ flag keeps a second call from starting a parallel check, which would run
    // OnDependencies twice.
    if (isInitialized_ || initializing_ || !service_) return;
    initializing_ = true;
    // The service may answer from another thread; the rest runs on the main thread, unless this
    // manager was shut down in between (the answer is then for nobody).
    std::weak_ptr<bool> alive = alive_;
    service_->CheckDependencies([this, alive](bool available, std::string status) {
        engine::MainThread::Post([this, alive, available, status] {
            // The pointer to this is used only after the check. The weak pointer expires when the
            // manager's members are destroyed, which works as a guard as long as Shutdown runs on
            // the main thread like this callback.
            if (alive.expired()) return;
            OnDependencies(available, status);
        });
    });
}

// Finishes the start on the main thread. On failure the queues are kept and initializing_ is
// cleared, so a later Initialize can try again and still deliver what has been collected.
void CloudServiceManager::OnDependencies(bool available, const std::string& status) {
    initializing_ = false;
    if (!available) {
        engine::Log::Error("Could not resolve all analytics dependencies: " + status);
        return;
    }
    service_->SetCrashReportCustomKey("analytics_instance_id", service_->InstanceId());
    // Set before the queues are drained, so whatever observers log from here on goes straight to
    // the service and does not extend the queue being emptied.
    isInitialized_ = true;
    if (messagingPending_) InitializeMessaging();
    if (remoteConfigPending_) InitializeRemoteConfigInternal();
    while (!eventQueue_.empty()) {
        // The entry is moved out and removed before it is sent, so the queue is already consistent
        // when observers run.
        auto e = std::move(eventQueue_.front());
        eventQueue_.pop_front();
        SendEvent(e.first, e.second);
    }
    while (!propertyQueue_.empty()) {
        auto p = std::move(propertyQueue_.front());
        propertyQueue_.pop_front();
        SendProperty(p.first, p.second);
    }
    while (!crashLogQueue_.empty()) {
        service_->LogCrashReport(crashLogQueue_.front());
        crashLogQueue_.pop_front();
    }
    while (!crashKeyQueue_.empty()) {
        service_->SetCrashReportCustomKey(crashKeyQueue_.front().first, crashKeyQueue_.front().second);
        crashKeyQueue_.pop_front();
    }
    // The user ID is not queued: only the latest one is remembered, and an empty one counts as not
    // set.
    if (!userId_.empty()) service_->SetUserId(userId_);
}

// The one path by which events reach the service, the collector and the observers, in that order.
// The collector's line is stamped with the time of sending, so an event logged at 0.5 s and
// drained at 2 s carries 2 s.
void CloudServiceManager::SendEvent(const std::string& name, const AnalyticsParams& parameters) {
    service_->LogEvent(name, parameters);
    if (collector_)
        collector_->Add(
            LocalAnalyticsService::EventLine(engine::Time::realtimeSinceStartup(), name, parameters));
    // An observer must not register further observers from its callback, since growing the vector
    // would invalidate this loop.
    for (auto& o : eventObservers_) o(name, parameters);
}

void CloudServiceManager::SendProperty(const std::string& name, const std::string& value) {
    service_->SetUserProperty(name, value);
    if (collector_)
        collector_->Add(
            LocalAnalyticsService::PropertyLine(engine::Time::realtimeSinceStartup(), name, value));
    for (auto& o : propertyObservers_) o(name, value);
}

// Parameters are copied into the queue when the service is not ready, so the caller's list may go
// away at once. The setters and crash methods below follow the same pattern, each with its own
// queue.
void CloudServiceManager::LogEvent(const std::string& name, const AnalyticsParams& parameters) {
    if (isInitialized_)
        SendEvent(name, parameters);
    else
        eventQueue_.emplace_back(name, parameters);
}

void CloudServiceManager::SetUserProperty(const std::string& name, const std::string& value) {
    if (isInitialized_)
        SendProperty(name, value);
    else
        propertyQueue_.emplace_back(name, value);
}

// Setting the ID twice before initialization sends only the second one.
void CloudServiceManager::SetUserId(const std::string& userId) {
    userId_ = userId;
    if (isInitialized_) service_->SetUserId(userId);
}

void CloudServiceManager::LogCrashReport(const std::string& message) {
    if (isInitialized_)
        service_->LogCrashReport(message);
    else
        crashLogQueue_.push_back(message);
}

void CloudServiceManager::SetCrashReportCustomKey(const std::string& key, const std::string& value) {
    if (isInitialized_)
        service_->SetCrashReportCustomKey(key, value);
    else
        crashKeyQueue_.emplace_back(key, value);
}

// Either callback may be empty and is then skipped. Observers get what is sent from now on,
// without a replay of earlier events, and stay until the manager is destroyed.
void CloudServiceManager::AddSentObservers(EventObserver onEvent, PropertyObserver onProperty) {
    if (onEvent) eventObservers_.push_back(std::move(onEvent));
    if (onProperty) propertyObservers_.push_back(std::move(onProperty));
}

void CloudServiceManager::InitializeMessaging() {
    messagingPending_ = false;
    // Topics are subscribed once per manager, however often messaging is requested.
    if (messagingInitialized_) return;
    messagingInitialized_ = true;
    // Desktop builds have no notification permission to ask for; topics are still subscribed.
    service_->SubscribeTopic("all");
    service_->SubscribeTopic(fmt::format("timezone_offset{}", SdkClock::UtcOffsetHours()));
}

void CloudServiceManager::SetRemoteConfigSource(std::unique_ptr<RemoteConfigSource> source) {
    remoteConfigSource_ = std::move(source);
}

// Defaults are merged at once, even if the service is not ready, so they can be read immediately;
// only the fetch waits for OnDependencies.
void CloudServiceManager::InitializeRemoteConfig(const RemoteConfigValues& defaults) {
    for (const auto& [k, v] : defaults) defaultRemoteConfigValues_[k] = v;
    if (isInitialized_)
        InitializeRemoteConfigInternal();
    else
        remoteConfigPending_ = true;
}

void CloudServiceManager::InitializeRemoteConfigInternal() {
    remoteConfigPending_ = false;
    // Ready means that the defaults are registered and reading may begin. Whether server values
    // have arrived is told by isRemoteConfigFetched_.
    isRemoteConfigReady_ = true;
    FetchRemoteConfig();
}

void CloudServiceManager::FetchRemoteConfig() {
    // Creates a source if none was set, so HasRemoteConfigSource() is true after the first fetch.
    if (!remoteConfigSource_) remoteConfigSource_ = std::make_unique<HttpRemoteConfigSource>("", "");
    std::weak_ptr<bool> alive = alive_;
    remoteConfigSource_->Fetch(
        REMOTE_CONFIG_CACHE_SECONDS, [this, alive](bool ok, RemoteConfigValues values) {
            // The reply may come from any thread; activation happens on the main thread.
            engine::MainThread::Post([this, alive, ok, values = std::move(values)]() mutable {
                if (alive.expired()) return;
                OnFetchFinished(ok, std::move(values));
            });
        });
}

namespace {

// The case numbers follow the order of the alternatives in RemoteConfigValue, here and in
// AsDefaultKind. Reordering the variant means changing both switches.
const char* KindName(const RemoteConfigValue& v) {
    switch (v.index()) {
        case 0:
            return "true or false";
        case 1:
            return "an integer";
        case 2:
            return "a number";
        default:
            return "text";
    }
}

// A fetched value in the form of the key's default, or nothing: a wrong-typed value would reach the
// game as the type's zero (an interstitial interval of 0, a switched-off rule). Numbers in text
// form, integers for numbers and whole numbers for integers are what services commonly send.
std::optional<RemoteConfigValue> AsDefaultKind(const RemoteConfigValue& fetched,
                                               const RemoteConfigValue& def) {
    if (fetched.index() == def.index()) return fetched;
    const std::string* text = std::get_if<std::string>(&fetched);
    switch (def.index()) {
        case 0:  // bool
            // Only 0 and 1 count as booleans; a 2 is rejected rather than read as true.
            if (auto* i = std::get_if<int64_t>(&fetched); i && (*i == 0 || *i == 1))
                return RemoteConfigValue(*i == 1);
            if (text && (*text == "true" || *text == "false")) return RemoteConfigValue(*text == "true");
            return std::nullopt;
        case 1: {  // int64
            // Accepts 30.0 as 30 and refuses 30.5. The bound lies just under the largest int64
            // (about 9.22e18), because casting a double beyond that range is undefined.
            if (auto* d = std::get_if<double>(&fetched);
                d && std::isfinite(*d) && std::trunc(*d) == *d && std::abs(*d) < 9.2e18)
                return RemoteConfigValue(static_cast<int64_t>(*d));
            if (text && !text->empty()) {
                // strtoll reports overflow only through errno, which it never clears itself, so an
                // old ERANGE would reject a good number.
                errno = 0;
                char* end = nullptr;
                const long long n = std::strtoll(text->c_str(), &end, 10);
                // The end check demands that the whole text was used: "15" passes, while "15s" and
                // "1.5" stop early and are refused.
                if (*end == '\0' && errno != ERANGE) return RemoteConfigValue(static_cast<int64_t>(n));
            }
            return std::nullopt;
        }
        case 2: {  // double
            if (auto* i = std::get_if<int64_t>(&fetched)) return RemoteConfigValue(static_cast<double>(*i));
            if (text && !text->empty()) {
                char* end = nullptr;
                const double d = std::strtod(text->c_str(), &end);
                // strtod also understands "inf" and "nan"; the finite check keeps them out.
                if (*end == '\0' && std::isfinite(d)) return RemoteConfigValue(d);
            }
            return std::nullopt;
        }
        default:  // text: any scalar has a text form
            return RemoteConfigValue(RemoteConfigToString(fetched));
    }
}

}  // namespace

// Applies a fetch result. A failure leaves earlier fetched values in use and only raises the error
// flag, and listeners are told in both cases.
void CloudServiceManager::OnFetchFinished(bool ok, RemoteConfigValues values) {
    if (!ok) {
        isRemoteConfigFetchError_ = true;
        OnRemoteConfigFetchCompleted.Invoke(false);
        return;
    }
    for (auto it = values.begin(); it != values.end();) {
        auto def = defaultRemoteConfigValues_.find(it->first);
        if (def == defaultRemoteConfigValues_.end()) {
            // Keys without a default have no type to compare with and are kept as they came.
            ++it;
            continue;
        }
        if (auto v = AsDefaultKind(it->second, def->second)) {
            it->second = std::move(*v);
            ++it;
            continue;
        }
        engine::Log::Warning(
            fmt::format("WARNING: remote configuration key \"{}\": expected {}, got {} ({}); the "
                        "default is kept",
                        it->first, KindName(def->second), KindName(it->second),
                        RemoteConfigToString(it->second).substr(0, 40)));
        // erase returns the next element, so this branch must not advance the iterator itself.
        // Without the entry, FindRC falls through to the default.
        it = values.erase(it);
    }
    // Replaces the whole earlier set: a key that is missing from the new reply goes back to its
    // default. Values and flags are updated before Invoke so that listeners read the new state.
    fetchedRemoteConfigValues_ = std::move(values);
    isRemoteConfigFetched_ = true;
    isRemoteConfigFetchError_ = false;
    OnRemoteConfigFetchCompleted.Invoke(true);
}

// Looks in the fetched values first, then in the defaults, and returns null for a key unknown to
// both. The pointer leads into the maps, so use it before the next fetch result or merge of
// defaults.
const RemoteConfigValue* CloudServiceManager::FindRC(const std::string& key) const {
    if (isRemoteConfigFetched_)
        if (auto it = fetchedRemoteConfigValues_.find(key); it != fetchedRemoteConfigValues_.end())
            return &it->second;
    if (auto it = defaultRemoteConfigValues_.find(key); it != defaultRemoteConfigValues_.end())
        return &it->second;
    return nullptr;
}

// Unknown keys read as false here, and as empty text or zero in the getters below. Known values
// are converted to the requested type, so the integer default 15 can be read as 15.0 or "15".
bool CloudServiceManager::GetRCBoolValue(const std::string& key) const {
    const RemoteConfigValue* v = FindRC(key);
    return v ? RemoteConfigToBool(*v) : false;
}

std::string CloudServiceManager::GetRCStringValue(const std::string& key) const {
    const RemoteConfigValue* v = FindRC(key);
    return v ? RemoteConfigToString(*v) : std::string();
}

int64_t CloudServiceManager::GetRCLongValue(const std::string& key) const {
    const RemoteConfigValue* v = FindRC(key);
    return v ? RemoteConfigToLong(*v) : 0;
}

double CloudServiceManager::GetRCDoubleValue(const std::string& key) const {
    const RemoteConfigValue* v = FindRC(key);
    return v ? RemoteConfigToDouble(*v) : 0.0;
}

// Null is allowed and turns collecting off. A replaced collector is destroyed here.
void CloudServiceManager::SetCollector(std::unique_ptr<AnalyticsCollector> collector) {
    collector_ = std::move(collector);
}

void CloudServiceManager::Tick(double realtime) {
    if (collector_) collector_->Tick(realtime);
}

void CloudServiceManager::FlushCollector() {
    if (collector_) collector_->Flush();
}

void CloudServiceManager::FlushCollectorAtQuit() {
    if (collector_) collector_->FlushBlocking(QUIT_FLUSH_SECONDS);
}

}  // namespace sdk
