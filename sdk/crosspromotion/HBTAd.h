#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

// One promoted app of the maker's cross-promotion service.
struct HBTAd {
    int64_t id = 0;  // the service's ids are 64-bit
    std::string title;
    std::string videoUrl;
    std::string trackingUrl;
    std::string packageBundle;
    std::vector<std::string> ctaTexts;
};

}  // namespace sdk
