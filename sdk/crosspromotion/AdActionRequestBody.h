#pragma once
#include <cstdint>
#include <string>

namespace sdk {

// The report of one impression or click of a promoted app.
struct AdActionRequestBody {
    int64_t adId = 0;
    std::string type;  // "impression" or "click"
    std::string advertisingId;
    std::string osVersion;
    std::string appVersion;
    std::string deviceModel;
    std::string placement;

    std::string ToJson() const;
};

}  // namespace sdk
