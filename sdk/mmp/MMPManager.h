#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk {

class AttributionService;

// Gateway to the attribution service: start-up, event tokens, advertisement revenue and the
// device's advertising id.
class MMPManager {
  public:
    static MMPManager& Instance();
    static void Shutdown();

    void SetService(std::unique_ptr<AttributionService> service);
    AttributionService* Service() const { return service_.get(); }
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void GetAdvertisingId(std::function<void(std::string)> callback);
    void LogEvent(const std::string& eventToken);
    // A revenue value of the second advertisement network, in micro-units of `currency`.
    void LogBackupRevenue(int64_t valueMicros, const std::string& currency);
    void LogMediationRevenue(const std::string& network, const std::string& unit,
                             const std::string& placement, double revenue);
    std::function<void(std::string)> DeferredDeepLinkCallback;

    static constexpr const char* SOURCE_MEDIATION = "mediation_sdk";
    static constexpr const char* SOURCE_BACKUP = "backup_sdk";

  private:
    MMPManager() = default;
    std::unique_ptr<AttributionService> service_;
    bool initialized_ = false;
};

}  // namespace sdk
