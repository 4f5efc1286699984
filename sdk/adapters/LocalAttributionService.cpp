/*
 * Writes attribution events and revenue as JSON lines to a local file and answers both id requests
 * from one stored random id. The Track methods build a record and hand its text to Append, which
 * alone opens and writes the file.
 */
#include "sdk/adapters/LocalAttributionService.h"

#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/util/HDebug.h"

namespace sdk {
namespace {

constexpr const char* DEVICE_ID_KEY = "hbt_local_device_id";

}  // namespace

std::string LocalAttributionService::LocalDeviceId() {
    std::string id = engine::PlayerPrefs::GetString(DEVICE_ID_KEY);
    if (!id.empty()) return id;
    std::random_device rd;
    // Each of the four 32-bit numbers is padded to eight hex digits (255 becomes 000000ff), so the
    // id is always 32 characters long.
    id = fmt::format("{:08x}{:08x}{:08x}{:08x}", rd(), rd(), rd(), rd());
    engine::PlayerPrefs::SetString(DEVICE_ID_KEY, id);
    return id;
}

LocalAttributionService::LocalAttributionService(std::string logPath) : path_(std::move(logPath)) {}

LocalAttributionService::~LocalAttributionService() {
    if (file_) std::fclose(file_);
}

void LocalAttributionService::Start(const std::string&, bool) {}  // the app token is not logged

void LocalAttributionService::TrackEvent(const std::string& eventToken) {
    // The ordered type keeps the fields in the order written here, and dump escapes line breaks
    // inside strings, so a record stays on one line.
    nlohmann::ordered_json j{
        {"t", engine::Time::realtimeSinceStartup()}, {"kind", "attribution"}, {"token", eventToken}};
    Append(j.dump());
}

void LocalAttributionService::TrackRevenue(const Revenue& r) {
    nlohmann::ordered_json j{{"t", engine::Time::realtimeSinceStartup()},
                             {"kind", "attribution_revenue"},
                             {"source", r.source},
                             {"revenue", r.amount},
                             {"currency", r.currency},
                             {"network", r.network},
                             {"unit", r.unit},
                             {"placement", r.placement},
                             {"impressions", r.impressions}};
    Append(j.dump());
}

// Both id requests run the callback before they return, on the caller's thread.
void LocalAttributionService::GetDeviceId(std::function<void(std::string)> done) {
    done(LocalDeviceId());
}
void LocalAttributionService::GetAdvertisingId(std::function<void(std::string)> done) {
    done(LocalDeviceId());
}

// The lock keeps lines from different threads whole. The file is opened at the first record and
// stays open; if opening fails, this line is lost and the next call tries again. Flushing after
// each line hands it to the system, so it survives a crash of the process.
void LocalAttributionService::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!file_) file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        HDebug::LogError("cannot append to " + path_);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace sdk
