/*
 * Builds web requests with the app's identity headers and decides which of them may also carry the
 * secret. Get and Post both end in the static Send, which works without a component instance. Send
 * compares the origin of the address with that of the trusted host through MaySendSecret, adds the
 * secret on a match and hands the outcome to one of the two callbacks.
 */
#include "sdk/network/RestClient.h"

#include <cctype>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"

namespace sdk {

void RestClient::Awake() {
    s_instance = this;
}

void RestClient::OnDestroy() {
    // A later instance may have taken over in Awake, so an older one must not clear its pointer.
    if (s_instance == this) s_instance = nullptr;
}

void RestClient::Get(const std::string& url, Success onSuccess, Error onError) {
    Send(false, url, {}, std::move(onSuccess), std::move(onError));
}

void RestClient::Post(const std::string& url, const std::string& json, Success onSuccess, Error onError) {
    Send(true, url, json, std::move(onSuccess), std::move(onError));
}

namespace {

struct Origin {
    std::string scheme, host, port;
};

// scheme://[user@]host[:port]/… in lower case; empty when the address has no such form.
Origin OriginOf(const std::string& url) {
    // The fields stay empty until the very end, so each early return hands back an origin that
    // MaySendSecret refuses.
    Origin o;
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return o;
    const size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string auth = url.substr(start, end - start);
    if (auth.find('@') != std::string::npos) return o;  // credentials in an address: not the maker's
    std::string host = auth, port;
    // An IPv6 host contains colons itself, so its port is looked for after the closing bracket:
    // [::1]:8080 gives host [::1], brackets kept, and port 8080.
    if (!auth.empty() && auth[0] == '[') {
        const size_t close = auth.find(']');
        if (close == std::string::npos) return o;
        host = auth.substr(0, close + 1);
        if (close + 1 < auth.size() && auth[close + 1] == ':') port = auth.substr(close + 2);
    } else if (const size_t p = auth.rfind(':'); p != std::string::npos) {
        host = auth.substr(0, p);
        port = auth.substr(p + 1);
    }
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    o.scheme = lower(url.substr(0, colon));
    o.host = lower(host);
    // The default port is filled in so that an https address without a port equals the same one
    // with :443. Other schemes keep an empty port.
    o.port = port.empty() ? (o.scheme == "https" ? "443" : o.scheme == "http" ? "80" : "") : port;
    return o;
}

}  // namespace

bool RestClient::MaySendSecret(const std::string& url, const std::string& trustedHost) {
    // The trusted host is parsed the same way, so it must include its scheme; a bare host name
    // gives an empty origin and the answer is false.
    const Origin to = OriginOf(url), trusted = OriginOf(trustedHost);
    // The test for an empty host comes first, because two addresses that both fail to parse would
    // otherwise compare as equal.
    if (to.host.empty() || to.host != trusted.host || to.scheme != trusted.scheme || to.port != trusted.port)
        return false;
    if (to.scheme == "https") return true;
    const bool loopback = to.host == "127.0.0.1" || to.host == "localhost" || to.host == "[::1]";
    return to.scheme == "http" && loopback;
}

void RestClient::Send(bool post, const std::string& url, const std::string& json, Success onSuccess,
                      Error onError, const std::string& trustedHost) {
    engine::WebRequest request =
        post ? engine::WebRequest::Post(url, json, "application/json") : engine::WebRequest::Get(url);
    request.SetTimeout(10).SetHeader("p", "1").SetHeader("pn", engine::Application::identifier());
    const HarbitonAppSettings& settings = HarbitonAppSettingsLoader::AppSettings();
    // A refused address still gets its request, just without this header.
    if (MaySendSecret(url, trustedHost.empty() ? settings.crossPromotionHost : trustedHost))
        request.SetHeader("secret", settings.AndroidAppSecret);
    request.Send(
        [onSuccess = std::move(onSuccess), onError = std::move(onError)](const engine::WebResponse& r) {
            if (r.ok) {
                if (onSuccess) onSuccess(r.body);
            } else if (onError) {
                // The caller gets a non-empty message even when the response has none.
                onError(r.error.empty() ? "request failed" : r.error);
            }
        });
}

}  // namespace sdk
