#pragma once
#include <string>

#include "sdk/adapters/RemoteConfigSource.h"

namespace sdk {

// Remote configuration from the built-in defaults alone (no address) or fetched from an address
// answering a JSON object of keys to values. A successful reply is cached in a file with its time
// and reused while younger than the cache expiration.
class HttpRemoteConfigSource : public RemoteConfigSource {
  public:
    HttpRemoteConfigSource(std::string url, std::string cacheFile);
    void Fetch(int64_t cacheExpirationSeconds,
               std::function<void(bool ok, RemoteConfigValues)> done) override;

    // Values of a JSON object reply; false (and a logged error) when it is not one.
    static bool ParseValues(const std::string& body, RemoteConfigValues& out);

  private:
    bool ReadCache(int64_t maxAgeSeconds, RemoteConfigValues& out) const;
    static void WriteCache(const std::string& url, const std::string& cacheFile, const std::string& body);
    std::string url_;
    std::string cacheFile_;
};

}  // namespace sdk
