/*
 * Gets configuration values over HTTP and keeps the last good reply in a cache file. Fetch answers
 * from that file while it is fresh enough and otherwise sends a request, whose reply must pass
 * ParseValues before WriteCache stores it. The file holds the raw reply text, so ReadCache runs
 * the same parser and cached values get the same checks as fetched ones.
 */
#include "sdk/adapters/HttpRemoteConfigSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "sdk/util/HDebug.h"
#include "sdk/util/SdkClock.h"

namespace sdk {

HttpRemoteConfigSource::HttpRemoteConfigSource(std::string url, std::string cacheFile)
    : url_(std::move(url)), cacheFile_(std::move(cacheFile)) {}

// The output is cleared only once the body has proved to be an object, so a failed parse leaves
// the caller's values as they were. A key with an unusable value is skipped with a warning and
// does not fail the rest.
bool HttpRemoteConfigSource::ParseValues(const std::string& body, RemoteConfigValues& out) {
    nlohmann::json j;
    std::string why;
    try {
        j = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        const size_t cut = why.find("] ");
        if (cut != std::string::npos) why = why.substr(cut + 2);
    }
    if (!why.empty() || !j.is_object()) {
        HDebug::LogError(why.empty() ? "remote configuration reply is valid JSON but not an object"
                                     : "remote configuration reply is not valid JSON: " + why);
        return false;
    }
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = *it;
        // is_number_integer is also true for unsigned values, so the range test must come before
        // it: 9223372036854775808 is one above INT64_MAX and does not fit the int64_t stored
        // below.
        if (v.is_boolean())
            out[it.key()] = v.get<bool>();
        else if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            HDebug::LogWarning("remote configuration key \"" + it.key() +
                               "\" is beyond a 64-bit integer; ignored");
        else if (v.is_number_integer())
            out[it.key()] = v.get<int64_t>();
        else if (v.is_number())
            out[it.key()] = v.get<double>();
        else if (v.is_string())
            out[it.key()] = v.get<std::string>();
        else
            HDebug::LogWarning("remote configuration key \"" + it.key() +
                               "\" has an unsupported value; ignored");
    }
    return true;
}

bool HttpRemoteConfigSource::ReadCache(int64_t maxAgeSeconds, RemoteConfigValues& out) const {
    if (cacheFile_.empty()) return false;
    std::ifstream in(cacheFile_);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    // Types are tested before get, which throws on a mismatch. An entry written for another
    // address is refused, so values from an old url are not reused.
    if (j.is_discarded() || !j.is_object() || !j.contains("fetchedAt") ||
        !j["fetchedAt"].is_number_integer() || !j.contains("url") || j["url"] != url_ ||
        !j.contains("body") || !j["body"].is_string())
        return false;
    const int64_t age = SdkClock::NowUnixSeconds() - j["fetchedAt"].get<int64_t>();
    // With a maximum age of 60, an entry 59 seconds old is used and one of 60 is not; 0 forces a
    // fetch. A negative age means the clock went back, so the real age is unknown.
    if (age < 0 || age >= maxAgeSeconds) return false;
    return ParseValues(j["body"].get<std::string>(), out);
}

void HttpRemoteConfigSource::WriteCache(const std::string& url, const std::string& cacheFile,
                                        const std::string& body) {
    if (cacheFile.empty()) return;
    nlohmann::json j{{"fetchedAt", SdkClock::NowUnixSeconds()}, {"url", url}, {"body", body}};
    // The text goes to a side file that is closed before the rename, so an interrupted write does
    // not leave a half-written cache under the real name.
    const std::string tmp = cacheFile + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            HDebug::LogWarning("cannot write " + tmp);
            return;
        }
        out << j.dump();
    }
    std::error_code ec;
    std::filesystem::rename(tmp, cacheFile, ec);
    if (ec) HDebug::LogWarning("cannot write " + cacheFile + ": " + ec.message());
}

// Reachability is tested first, so being offline reports failure even with a fresh cache. The
// answers before the request is sent run done inside this call.
void HttpRemoteConfigSource::Fetch(int64_t cacheExpirationSeconds,
                                   std::function<void(bool ok, RemoteConfigValues)> done) {
    if (!engine::Application::internetReachable()) {
        done(false, {});  // offline: the defaults stay in force
        return;
    }
    if (url_.empty()) {
        done(true, {});  // nothing to fetch: the built-in defaults are the configuration
        return;
    }
    RemoteConfigValues cached;
    if (ReadCache(cacheExpirationSeconds, cached)) {
        done(true, std::move(cached));
        return;
    }
    // The callback holds copies and calls static methods only, so it does not need this object to
    // outlive the request.
    engine::WebRequest::Get(url_)
        .SetTimeout(10)
        .SetMaxReplyBytes(1024 * 1024)
        .Send([url = url_, cache = cacheFile_, done = std::move(done)](const engine::WebResponse& r) {
            RemoteConfigValues values;
            if (!r.ok) {
                HDebug::LogWarning("remote configuration fetch failed: " + r.error);
                done(false, {});
                return;
            }
            if (!ParseValues(r.body, values)) {
                done(false, {});
                return;
            }
            WriteCache(url, cache, r.body);
            done(true, std::move(values));
        });
}

}  // namespace sdk
