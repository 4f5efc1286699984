#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "sdk/adapters/AttributionService.h"

namespace sdk {

// The embedded default: attribution events and revenue records appended to the local analytics
// log as {"kind":"attribution",...} and {"kind":"attribution_revenue",...} lines. The device id is
// a random id made once and kept in the preference store.
class LocalAttributionService : public AttributionService {
  public:
    explicit LocalAttributionService(std::string logPath);
    ~LocalAttributionService() override;
    void Start(const std::string& appToken, bool sandbox) override;
    void TrackEvent(const std::string& eventToken) override;
    void TrackRevenue(const Revenue& revenue) override;
    void GetDeviceId(std::function<void(std::string)> done) override;
    // This installation's id: made once at random and kept in the store.
    static std::string LocalDeviceId();
    void GetAdvertisingId(std::function<void(std::string)> done) override;

  private:
    void Append(const std::string& line);
    std::string path_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

}  // namespace sdk
