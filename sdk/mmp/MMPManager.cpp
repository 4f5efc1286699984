/*
 * Forwards start-up, events and revenue to one AttributionService, owned by a single lazily
 * created manager. The service must be set before Initialize, which starts it once and passes the
 * device id it reports to CloudServiceManager on the main thread. The logging calls do nothing
 * while there is no service, so callers need not test for one.
 */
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

// The next Instance() call builds a fresh manager without a service, and references taken earlier
// dangle.
void MMPManager::Shutdown() {
    std::lock_guard lock(g_mutex);
    delete g_instance;
    g_instance = nullptr;
}

void MMPManager::SetService(std::unique_ptr<AttributionService> service) {
    service_ = std::move(service);
}

void MMPManager::Initialize() {
    // A second call returns here, so the service is started once.
    if (!service_ || initialized_) return;
    service_->Start(HarbitonAppSettingsLoader::AppSettings().attributionAppToken, false);
    initialized_ = true;
    service_->GetDeviceId([](std::string id) {
        if (id.empty()) return;
        // The id goes through the dispatcher so that SetUserId runs on the main thread, whichever
        // thread the service answers on.
        HBTMainThreadDispatcher::Post([id] { CloudServiceManager::Instance().SetUserId(id); });
    });
}

void MMPManager::GetAdvertisingId(std::function<void(std::string)> callback) {
    if (!service_) {
        // Without a service the callback still runs, at once and with an empty id, so a caller
        // waiting for it is not left hanging.
        callback("");
        return;
    }
    service_->GetAdvertisingId(std::move(callback));
}

void MMPManager::LogEvent(const std::string& eventToken) {
    if (eventToken.empty() || !service_) return;
    service_->TrackEvent(eventToken);
}

void MMPManager::LogBackupRevenue(int64_t valueMicros, const std::string& currency) {
    if (!service_) return;
    AttributionService::Revenue r;
    r.source = SOURCE_BACKUP;
    // Micro-units become whole units: 2500000 gives 2.5.
    r.amount = static_cast<double>(valueMicros) / 1000000.0;
    r.currency = currency;
    service_->TrackRevenue(r);
}

void MMPManager::LogMediationRevenue(const std::string& network, const std::string& unit,
                                     const std::string& placement, double revenue) {
    if (!service_) return;
    AttributionService::Revenue r;
    r.source = SOURCE_MEDIATION;
    r.amount = revenue;
    r.currency = "USD";
    r.network = network;
    r.unit = unit;
    r.placement = placement;
    r.impressions = 1;
    service_->TrackRevenue(r);
}

}  // namespace sdk
