#pragma once
#include <cstdint>
#include <functional>

#include "sdk/analytics/RemoteConfigValue.h"

namespace sdk {

// Where fetched remote-configuration values come from. `done` may run on any thread.
class RemoteConfigSource {
  public:
    virtual ~RemoteConfigSource() = default;
    virtual void Fetch(int64_t cacheExpirationSeconds,
                       std::function<void(bool ok, RemoteConfigValues)> done) = 0;
};

}  // namespace sdk
