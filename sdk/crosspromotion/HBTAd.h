#pragma once
#include <string>
#include <vector>

namespace sdk {

// One promoted app of the maker's cross-promotion service.
struct HBTAd {
    int id = 0;
    std::string title;
    std::string videoUrl;
    std::string trackingUrl;
    std::string packageBundle;
    std::vector<std::string> ctaTexts;
};

}  // namespace sdk
