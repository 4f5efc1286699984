#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace httplib {
class Server;
}

namespace tools {

// The paths the SDK itself asks for, registered on the reference backend's server:
//   GET  /v1/runtime-ids               -> the ad unit ids by source, the runtime-data reply format
//   GET  /v1/cross-promotion/ads       -> the promoted apps (one sample app whose video is below)
//   POST /v1/cross-promotion/data      <- an impression or click report (kept)
//   GET  /v1/cross-promotion/video/ID  -> the promoted app's video: `videoFolder`/ID.webm or ID.mp4,
//                                         and for the sample app (ID 1) the shipped sample.webm
struct SdkRoutes {
    std::string baseUrl;  // http://127.0.0.1:PORT, for the addresses in the list
    // Where the videos are (empty: none served); the content's promo folder unless set.
    std::string videoFolder = DefaultVideoFolder();
    static std::string DefaultVideoFolder();
    std::atomic<int> runtimeRequests{0}, adsRequests{0}, videoRequests{0};
    mutable std::mutex mutex;
    std::vector<std::string> reports;  // the report bodies, as received

    void Register(httplib::Server& server);
    // The runtime-ids reply: every unit of the second ad network, under ids of the backend's own.
    static nlohmann::json RuntimeIds();
};

}  // namespace tools
