/*
 * Maps a video address to a local file and downloads it when that file is missing. Fetch answers
 * through done: at once for an empty or refused address or a file already stored, otherwise when
 * the reply has come. A failed download gives an empty path and puts nothing under the final name,
 * so a later Fetch tries again.
 */
#include "sdk/crosspromotion/PromoVideoCache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "sdk/util/HDebug.h"

namespace sdk {

bool PromoVideoCache::IsOnHost(const std::string& url, const std::string& host) {
    if (host.empty() || host.back() == '/') return false;
    if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) return false;
    // The slash right after the host ends the name, so a port added there is refused; the address
    // must also go on past that slash.
    return url.size() > host.size() + 1 && url.compare(0, host.size(), host) == 0 && url[host.size()] == '/';
}

std::string PromoVideoCache::PathFor(const std::string& url) {
    uint64_t h = 1469598103934665603ull;
    // The cast gives bytes above 127 the same value whether or not char is signed. Changing this
    // sum changes the names, so files already stored would no longer be found.
    for (char c : url) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.video", static_cast<unsigned long long>(h));
    return engine::Application::persistentDataPath() + "/" + FOLDER + "/" + name;
}

void PromoVideoCache::Fetch(const std::string& url, const std::string& host, Done done) {
    if (url.empty()) {
        done("");
        return;
    }
    if (!IsOnHost(url, host)) {
        HDebug::LogWarning("[CrossPromotion] video not on the service's host, not fetched: " + url);
        done("");
        return;
    }
    const std::string path = PathFor(url);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        done(path);
        return;
    }
    engine::WebRequest::Get(url).SetTimeout(20).SetMaxReplyBytes(MAX_BYTES).Send(
        [path, url, done = std::move(done)](const engine::WebResponse& r) {
            // An empty body is refused too, or a zero-length file would pass for the stored video
            // from then on.
            if (!r.ok || r.body.empty()) {
                HDebug::LogWarning("[CrossPromotion] video download failed: " + url + ": " + r.error);
                done("");
                return;
            }
            std::error_code e;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), e);
            // Written aside and renamed, so a half-written file is never taken for the video.
            const std::string part = path + ".part";
            {
                std::ofstream out(part, std::ios::binary | std::ios::trunc);
                out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
                if (!out) {
                    HDebug::LogWarning("[CrossPromotion] cannot store the video in " + part);
                    done("");
                    return;
                }
            }
            std::filesystem::rename(part, path, e);
            done(e ? std::string() : path);
        });
}

}  // namespace sdk
