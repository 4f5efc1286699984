#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tools {

struct SdkRoutes;

// The maker's services in one small local server: remote configuration, the analytics collector
// (every batch kept in a database), world time, the promotion list, and the maker's console.
//   GET  /remote-config     -> the remote values: the starting file overlaid with the console's edits
//   POST /collect           <- a JSON array of analytics lines; headers X-Webline-Install (the
//                              installation), X-Webline-Batch (the batch, the same on a resend) and
//                              X-Webline-Clock (the sender's clock, Unix ms)
//   GET  /worldtime         -> {"datetime": "<now, ISO-8601>"}
//   GET  /cross-promotion   -> []
//   GET  /console           -> the console page; /console/api/* behind the console token
//   GET  /play/…            -> the web build's files (Options::siteDir), when one is named
// and the SDK's own paths (SdkRoutes). Listens on 127.0.0.1 only.
class ReferenceBackend {
  public:
    struct Options {
        int port = 0;  // 0 picks a free one
        std::string remoteConfigJson = "{}";
        std::string collectFile;            // also append every collected line here, when set
        std::string database = ":memory:";  // an SQLite file, or a postgres:// address
        std::string consoleToken;           // the console's API answers only to this; empty: no console
        // Remote keys the console may set, with their type: "bool", "integer", "number" or "text".
        std::map<std::string, std::string> knownConfigKeys;
        std::string levelsDir;          // level files, for the console's level drawings
        size_t maxBodyBytes = 1 << 20;  // larger requests are refused with 413
        // The web build's folder (build/web), served under /play/ with the headers it needs;
        // empty: not served. Only files inside the folder are ever read.
        std::string siteDir;
    };

    ReferenceBackend();
    ~ReferenceBackend();

    bool Start(const Options& options, std::string& error);
    // The short form the older tests use: in-memory storage, no console.
    bool Start(int port, std::string remoteConfigJson, std::string collectFile = {});
    void Stop();
    int Port() const;
    std::string Url(const std::string& path) const;
    std::string StorageDescription() const;

    std::vector<std::string> CollectedLines() const;
    int RemoteConfigRequests() const;
    SdkRoutes& Sdk();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tools
