#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tools {

struct SdkRoutes;

// The maker's services in one small local server, for trying the game end to end without the real
// ones: remote configuration, the analytics collector, world time and an empty promotion list.
//   GET  /remote-config     -> the configured JSON object of keys to values
//   POST /collect           <- a JSON array of analytics lines (kept, and appended to a file if set)
//   GET  /worldtime         -> {"datetime": "<now, ISO-8601>"}
//   GET  /cross-promotion   -> []
// and the SDK's own paths (SdkRoutes). Listens on 127.0.0.1 only.
class ReferenceBackend {
public:
    ReferenceBackend();
    ~ReferenceBackend();

    // Port 0 picks a free one. False when it cannot listen.
    bool Start(int port, std::string remoteConfigJson, std::string collectFile = {});
    void Stop();
    int Port() const;
    std::string Url(const std::string& path) const;

    std::vector<std::string> CollectedLines() const;
    int RemoteConfigRequests() const;
    SdkRoutes& Sdk();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tools
