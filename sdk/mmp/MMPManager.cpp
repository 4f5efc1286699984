#include "sdk/mmp/MMPManager.h"

#include <mutex>

#include "sdk/adapters/AttributionService.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/util/HBTMainThreadDispatcher.h"

namespace sdk {
namespace {

std::mutex g_mutex;
MMPManager* g_instance = nullptr;

}  // namespace

MMPManager& MMPManager::Instance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = new MMPManager();
    return *g_instance;
}

void MMPManager::Shutdown() {
    std::lock_guard lock(g_mutex);
    delete g_instance;
    g_instance = nullptr;
}

void MMPManager::SetService(std::unique_ptr<AttributionService> service) {
    _service = std::move(service);
}

void MMPManager::Initialize() {
    if (!_service || _initialized) return;
    _service->Start(HarbitonAppSettingsLoader::AppSettings().attributionAppToken, false);
    _initialized = true;
    _service->GetDeviceId([](std::string id) {
        if (id.empty()) return;
        HBTMainThreadDispatcher::Post([id] { CloudServiceManager::Instance().SetUserId(id); });
    });
}

void MMPManager::GetAdvertisingId(std::function<void(std::string)> callback) {
    if (!_service) {
        callback("");
        return;
    }
    _service->GetAdvertisingId(std::move(callback));
}

void MMPManager::LogEvent(const std::string& eventToken) {
    if (eventToken.empty() || !_service) return;
    _service->TrackEvent(eventToken);
}

void MMPManager::LogBackupRevenue(int64_t valueMicros, const std::string& currency) {
    if (!_service) return;
    AttributionService::Revenue r;
    r.source = SOURCE_BACKUP;
    r.amount = static_cast<double>(valueMicros) / 1000000.0;
    r.currency = currency;
    _service->TrackRevenue(r);
}

void MMPManager::LogMediationRevenue(const std::string& network, const std::string& unit,
                                     const std::string& placement, double revenue) {
    if (!_service) return;
    AttributionService::Revenue r;
    r.source = SOURCE_MEDIATION;
    r.amount = revenue;
    r.currency = "USD";
    r.network = network;
    r.unit = unit;
    r.placement = placement;
    r.impressions = 1;
    _service->TrackRevenue(r);
}

}  // namespace sdk
