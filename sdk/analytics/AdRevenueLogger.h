#pragma once
#include <string>

namespace sdk {

// The revenue event of one paid advertisement impression, to analytics and attribution.
class AdRevenueLogger {
  public:
    struct Impression {
        std::string platform, source, unitName, format, placement;
        double value = 0;
    };
    static void LogAdsRevenueEvent(const Impression& impression);
};

}  // namespace sdk
