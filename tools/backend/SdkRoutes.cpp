/*
 * Answers the SDK's HTTP paths with fixed ids, one promotional ad and its video, and records the
 * impression and click reports sent back. Register ties the handlers to this object, so it must
 * live as long as the server handles requests. The ad's video link is built from baseUrl on each
 * request and leads to the handler that looks in videoFolder.
 */
#include "tools/backend/SdkRoutes.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tools {
namespace {

void Json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

}  // namespace

// Empty when the build names no content folder; the video handler then answers 404 without opening
// a file.
std::string SdkRoutes::DefaultVideoFolder() {
#ifdef WEBLINE_CONTENT_DIR
    return std::string(WEBLINE_CONTENT_DIR) + "/promo";
#else
    return {};
#endif
}

nlohmann::json SdkRoutes::RuntimeIds() {
    // Ids of their own, so a run shows that the downloaded ones replaced the authored ones.
    return {{"admob",
             {{"appOpen", "runtime-app-open"},
              {"banner", "runtime-banner"},
              {"interstitial", "runtime-interstitial"},
              {"rewarded", "runtime-rewarded"},
              {"rewardedInterstitial", "runtime-rewarded-interstitial"},
              {"mrec", "runtime-mrec"},
              {"nativeOverlay", "runtime-native-overlay"},
              {"nativeAd", {{"home", "runtime-native-home"}}},
              {"immersiveAd", nlohmann::json::object()}}},
            {"yandex", {{"appOpen", "runtime-third-app-open"}}}};
}

// May run before baseUrl is known, as the handlers read it only when a request comes.
void SdkRoutes::Register(httplib::Server& server) {
    server.Get("/v1/runtime-ids", [this](const httplib::Request&, httplib::Response& res) {
        ++runtimeRequests;
        Json(res, 200, RuntimeIds());
    });
    server.Get("/v1/cross-promotion/ads", [this](const httplib::Request&, httplib::Response& res) {
        ++adsRequests;
        Json(res, 200,
             nlohmann::json::array(
                 {{{"id", 1},
                   {"title", "Webline: Night Run"},
                   {"videoUrl", baseUrl + "/v1/cross-promotion/video/1"},
                   {"trackingUrl", "market://details?id=com.webline.nightrun&referrer=crosspromo"},
                   {"packageBundle", "com.webline.nightrun"},
                   {"ctaTexts", {"PLAY FREE", "INSTALL NOW"}}}}));
    });
    server.Post("/v1/cross-promotion/data", [this](const httplib::Request& req, httplib::Response& res) {
        auto j = nlohmann::json::parse(req.body, nullptr, false);
        // The order matters: a body that did not parse is not an object, and each contains test
        // comes before its [] so that no missing key is added.
        if (!j.is_object() || !j.contains("adId") || !j["adId"].is_number_integer() || !j.contains("type") ||
            (j["type"] != "impression" && j["type"] != "click")) {
            Json(res, 400,
                 {{"error", "expected {\"adId\": int, \"type\": \"impression\" | \"click\", ...}"}});
            return;
        }
        std::lock_guard lock(mutex);
        // Keeps the body exactly as received, extra fields included, under the lock because
        // reports can arrive together.
        reports.push_back(req.body);
        Json(res, 200, {{"ok", true}});
    });
    // Only a number names a video, so no request can reach outside the folder.
    server.Get(R"(/v1/cross-promotion/video/(\d{1,6}))", [this](const httplib::Request& req,
                                                                httplib::Response& res) {
        // Counted before the lookup, so requests that end in a 404 are included.
        ++videoRequests;
        const std::string id = req.matches[1].str();
        const std::filesystem::path folder(videoFolder);
        // Tried in order, so a .webm wins over an .mp4 of the same number.
        const std::pair<std::string, const char*> candidates[] = {
            {id + ".webm", "video/webm"}, {id + ".mp4", "video/mp4"}, {"sample.webm", "video/webm"}};
        for (const auto& [name, type] : candidates) {
            // The sample stands in for video 1 only and comes last, so break skips nothing else: 7
            // tries 7.webm and 7.mp4, then gets the 404.
            if (videoFolder.empty() || (name == "sample.webm" && id != "1")) break;
            std::ifstream in(folder / name, std::ios::binary);
            if (!in) continue;
            std::ostringstream data;
            data << in.rdbuf();
            res.set_content(data.str(), type);
            return;
        }
        Json(res, 404, {{"error", "no such video"}});
    });
}

}  // namespace tools
