#pragma once
#include <functional>
#include <string>

namespace sdk {

// The measurement (attribution) service.
class AttributionService {
  public:
    struct Revenue {
        std::string source;  // revenue source identifier
        double amount = 0;
        std::string currency;
        std::string network, unit, placement;
        int impressions = 1;
    };
    virtual ~AttributionService() = default;
    virtual void Start(const std::string& appToken, bool sandbox) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackRevenue(const Revenue& revenue) = 0;
    // Both may answer later, from any thread.
    virtual void GetDeviceId(std::function<void(std::string)> done) = 0;
    virtual void GetAdvertisingId(std::function<void(std::string)> done) = 0;
};

}  // namespace sdk
