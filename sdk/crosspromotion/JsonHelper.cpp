#include "sdk/crosspromotion/JsonHelper.h"

#include <nlohmann/json.hpp>

namespace sdk {

bool JsonHelper::getJsonArray(const std::string& text, std::vector<HBTAd>& out) {
    out.clear();
    // Read as the one-member object {"array": …} the list has always been wrapped in.
    nlohmann::json wrapped = nlohmann::json::parse("{\"array\":" + text + "}", nullptr, false);
    if (wrapped.is_discarded() || !wrapped["array"].is_array()) return false;
    for (const auto& item : wrapped["array"]) {
        if (!item.is_object()) {
            out.clear();
            return false;
        }
        HBTAd ad;
        if (auto it = item.find("id"); it != item.end() && it->is_number_integer()) ad.id = it->get<int>();
        auto text_of = [&](const char* k, std::string& dst) {
            if (auto it = item.find(k); it != item.end() && it->is_string()) dst = it->get<std::string>();
        };
        text_of("title", ad.title);
        text_of("videoUrl", ad.videoUrl);
        text_of("trackingUrl", ad.trackingUrl);
        text_of("packageBundle", ad.packageBundle);
        if (auto it = item.find("ctaTexts"); it != item.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_string()) ad.ctaTexts.push_back(c.get<std::string>());
        out.push_back(std::move(ad));
    }
    return true;
}

std::string JsonHelper::arrayToJson(const std::vector<HBTAd>& ads) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (const HBTAd& ad : ads) {
        nlohmann::ordered_json o;
        o["id"] = ad.id;
        o["title"] = ad.title;
        o["videoUrl"] = ad.videoUrl;
        o["trackingUrl"] = ad.trackingUrl;
        o["packageBundle"] = ad.packageBundle;
        o["ctaTexts"] = ad.ctaTexts;
        arr.push_back(std::move(o));
    }
    nlohmann::ordered_json wrapped;
    wrapped["array"] = std::move(arr);
    const std::string s = wrapped.dump();
    return s.substr(9, s.size() - 10);  // drop {"array": and the closing brace
}

}  // namespace sdk
