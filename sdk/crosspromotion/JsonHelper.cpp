/*
 * Turns the ad list to and from JSON text. Reading is strict about the list's shape and lenient
 * about most members, and fills a local list that reaches the caller only once the whole text has
 * passed; writing uses the same member names, so its output can be read back.
 */
#include "sdk/crosspromotion/JsonHelper.h"

#include <nlohmann/json.hpp>

namespace sdk {

bool JsonHelper::getJsonArray(const std::string& text, std::vector<HBTAd>& out) {
    out.clear();
    // The reply itself must be the array: wrapping it into other text would let a malformed reply
    // ("5, \"array\": […]") pass as a list.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return false;
    std::vector<HBTAd> ads;
    for (const auto& item : list) {
        if (!item.is_object()) return false;
        HBTAd ad;
        // An integer above INT64_MAX would turn negative in id, so 9223372036854775808 fails the
        // whole list, while 5.0 or "5" is not an integer here and just leaves id at 0.
        if (auto it = item.find("id"); it != item.end() && it->is_number_integer()) {
            if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
                return false;
            ad.id = it->get<int64_t>();
        }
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
        ads.push_back(std::move(ad));
    }
    out = std::move(ads);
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
    // -1 gives one compact line; bytes that are not valid UTF-8 become the replacement character,
    // where the default handler would throw.
    return arr.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sdk
