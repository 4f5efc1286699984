#include "sdk/analytics/CloudServiceManager.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/analytics/AnalyticsService.h"

namespace sdk {
namespace {

std::mutex g_instanceMutex;
CloudServiceManager* g_instance = nullptr;

}  // namespace

CloudServiceManager& CloudServiceManager::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) g_instance = new CloudServiceManager();
    return *g_instance;
}

void CloudServiceManager::Shutdown() {
    std::lock_guard lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

void CloudServiceManager::SetService(std::unique_ptr<AnalyticsService> service) { _service = std::move(service); }

void CloudServiceManager::Initialize(bool messaging) {
    if (messaging) _messagingPending = true;
    if (_isInitialized || _initializing || !_service) return;
    _initializing = true;
    // The service may answer from another thread; the rest runs on the main thread.
    _service->CheckDependencies([this](bool available, std::string status) {
        engine::MainThread::Post([this, available, status] { OnDependencies(available, status); });
    });
}

void CloudServiceManager::OnDependencies(bool available, const std::string& status) {
    _initializing = false;
    if (!available) {
        engine::Log::Error("<color=red>Could not resolve all analytics dependencies: " + status + "</color>");
        return;
    }
    _service->SetCrashReportCustomKey("analytics_instance_id", _service->InstanceId());
    _isInitialized = true;
    while (!_eventQueue.empty()) {
        auto e = std::move(_eventQueue.front());
        _eventQueue.pop_front();
        SendEvent(e.first, e.second);
    }
    while (!_propertyQueue.empty()) {
        auto p = std::move(_propertyQueue.front());
        _propertyQueue.pop_front();
        SendProperty(p.first, p.second);
    }
    while (!_crashLogQueue.empty()) {
        _service->LogCrashReport(_crashLogQueue.front());
        _crashLogQueue.pop_front();
    }
    while (!_crashKeyQueue.empty()) {
        _service->SetCrashReportCustomKey(_crashKeyQueue.front().first, _crashKeyQueue.front().second);
        _crashKeyQueue.pop_front();
    }
    if (!_userId.empty()) _service->SetUserId(_userId);
}

void CloudServiceManager::SendEvent(const std::string& name, const AnalyticsParams& parameters) {
    _service->LogEvent(name, parameters);
    for (auto& o : _eventObservers) o(name, parameters);
}

void CloudServiceManager::SendProperty(const std::string& name, const std::string& value) {
    _service->SetUserProperty(name, value);
    for (auto& o : _propertyObservers) o(name, value);
}

void CloudServiceManager::LogEvent(const std::string& name, const AnalyticsParams& parameters) {
    if (_isInitialized)
        SendEvent(name, parameters);
    else
        _eventQueue.emplace_back(name, parameters);
}

void CloudServiceManager::SetUserProperty(const std::string& name, const std::string& value) {
    if (_isInitialized)
        SendProperty(name, value);
    else
        _propertyQueue.emplace_back(name, value);
}

void CloudServiceManager::SetUserId(const std::string& userId) {
    _userId = userId;
    if (_isInitialized) _service->SetUserId(userId);
}

void CloudServiceManager::LogCrashReport(const std::string& message) {
    if (_isInitialized)
        _service->LogCrashReport(message);
    else
        _crashLogQueue.push_back(message);
}

void CloudServiceManager::SetCrashReportCustomKey(const std::string& key, const std::string& value) {
    if (_isInitialized)
        _service->SetCrashReportCustomKey(key, value);
    else
        _crashKeyQueue.emplace_back(key, value);
}

void CloudServiceManager::AddSentObservers(EventObserver onEvent, PropertyObserver onProperty) {
    if (onEvent) _eventObservers.push_back(std::move(onEvent));
    if (onProperty) _propertyObservers.push_back(std::move(onProperty));
}

}  // namespace sdk
