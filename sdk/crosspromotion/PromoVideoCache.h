#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace sdk {

// Promoted apps' videos kept on the device: each address is downloaded once into the data folder
// (under a name derived from the address, never from its text) and read from there afterwards.
// Only addresses on the service's own host are fetched, and a reply over MAX_BYTES is refused.
class PromoVideoCache {
  public:
    static constexpr const char* FOLDER = "cross_promotion_videos";
    static constexpr size_t MAX_BYTES = 4u * 1024u * 1024u;

    // `done` gets the local file, or an empty text when the video cannot be had.
    using Done = std::function<void(const std::string& path)>;
    static void Fetch(const std::string& url, const std::string& host, Done done);

    // True for http(s)://host/... exactly on `host` (a longer host name or a user part does not pass).
    static bool IsOnHost(const std::string& url, const std::string& host);
    static std::string PathFor(const std::string& url);
};

}  // namespace sdk
