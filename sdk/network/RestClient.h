#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace sdk {

// The SDK's web client for the maker's services: adds the app's identity headers to every request;
// 10 s time-out; results on the main thread. The secret (never logged) goes only to the maker's
// host (`trustedHost`, by default the settings' cross-promotion host) and only over https, or
// over plain http to this machine's loopback address (local back ends and tests).
class RestClient : public engine::Component {
  public:
    static RestClient* Instance() { return s_instance; }
    using Success = std::function<void(const std::string& body)>;
    using Error = std::function<void(const std::string& error)>;
    void Get(const std::string& url, Success onSuccess, Error onError);
    void Post(const std::string& url, const std::string& json, Success onSuccess, Error onError);

    // Usable without the component (plain objects of the SDK).
    static void Send(bool post, const std::string& url, const std::string& json, Success onSuccess,
                     Error onError, const std::string& trustedHost = {});
    // Whether a request to `url` may carry the secret.
    static bool MaySendSecret(const std::string& url, const std::string& trustedHost);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline RestClient* s_instance = nullptr;
};

}  // namespace sdk
