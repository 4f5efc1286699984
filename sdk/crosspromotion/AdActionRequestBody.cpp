/*
 * Writes one ad report as a JSON object; ordered_json keeps the members in the order they are
 * assigned here.
 */
#include "sdk/crosspromotion/AdActionRequestBody.h"

#include <nlohmann/json.hpp>

namespace sdk {

std::string AdActionRequestBody::ToJson() const {
    nlohmann::ordered_json j;
    j["adId"] = adId;
    j["type"] = type;
    j["advertisingId"] = advertisingId;
    j["osVersion"] = osVersion;
    j["appVersion"] = appVersion;
    j["deviceModel"] = deviceModel;
    j["placement"] = placement;
    return j.dump();
}

}  // namespace sdk
