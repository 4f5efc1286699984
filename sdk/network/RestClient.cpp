#include "sdk/network/RestClient.h"

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"

namespace sdk {

void RestClient::Awake() {
    s_instance = this;
}

void RestClient::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void RestClient::Get(const std::string& url, Success onSuccess, Error onError) {
    Send(false, url, {}, std::move(onSuccess), std::move(onError));
}

void RestClient::Post(const std::string& url, const std::string& json, Success onSuccess, Error onError) {
    Send(true, url, json, std::move(onSuccess), std::move(onError));
}

void RestClient::Send(bool post, const std::string& url, const std::string& json, Success onSuccess,
                      Error onError) {
    engine::WebRequest request =
        post ? engine::WebRequest::Post(url, json, "application/json") : engine::WebRequest::Get(url);
    request.SetTimeout(10)
        .SetHeader("p", "1")
        .SetHeader("pn", engine::Application::identifier())
        .SetHeader("secret", HarbitonAppSettingsLoader::AppSettings().AndroidAppSecret);
    request.Send(
        [onSuccess = std::move(onSuccess), onError = std::move(onError)](const engine::WebResponse& r) {
            if (r.ok) {
                if (onSuccess) onSuccess(r.body);
            } else if (onError) {
                onError(r.error.empty() ? "request failed" : r.error);
            }
        });
}

}  // namespace sdk
