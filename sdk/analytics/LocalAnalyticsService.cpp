/*
 * Records analytics in two local files of JSON lines, one for events and user properties and one
 * for crash reports, crash keys and topics. EventLine and PropertyLine build the text without
 * touching a file, which lets CloudServiceManager reuse them for its collector. Append and
 * AppendRecord open their file on the first write and share one mutex, so lines from different
 * threads do not mix.
 */
#include "sdk/analytics/LocalAnalyticsService.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sdk {
namespace {

// A parameter without a value (monostate) becomes JSON null; the others keep their type, so
// numbers are written without quotes.
nlohmann::json ParamValue(const AnalyticsParam::Value& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return x;
        },
        v);
}

// Frame clocks add up 1/60 s steps; a microsecond is plenty and keeps "t" readable.
double RoundTime(double t) { return std::round(t * 1e6) / 1e6; }

}  // namespace

// Places the records file in the same folder: "data/analytics.jsonl" gives
// "data/cloud_records.jsonl". A path without a slash gives the bare file name, relative to the
// working directory.
LocalAnalyticsService::LocalAnalyticsService(std::string path) : path_(std::move(path)) {
    const size_t slash = path_.find_last_of('/');
    recordsPath_ =
        (slash == std::string::npos ? std::string() : path_.substr(0, slash + 1)) + "cloud_records.jsonl";
}

LocalAnalyticsService::~LocalAnalyticsService() {
    if (file_) std::fclose(file_);
    if (records_) std::fclose(records_);
}

// Answers before returning, on the caller's thread, so the caller has to be ready for an immediate
// callback.
void LocalAnalyticsService::CheckDependencies(std::function<void(bool, std::string)> done) {
    done(true, "Available");
}

std::string LocalAnalyticsService::InstanceId() {
    return "local";
}

std::string LocalAnalyticsService::EventLine(double t, const std::string& name,
                                             const AnalyticsParams& params) {
    // Created explicitly as an array so that an event without parameters is written as [] and not
    // null. Pairs in an array, unlike an object, keep the order and repeated keys.
    nlohmann::json p = nlohmann::json::array();
    for (const auto& param : params) p.push_back(nlohmann::json::array({param.key, ParamValue(param.value)}));
    // ordered_json writes keys in the order they are set; the plain json type would sort them.
    nlohmann::ordered_json j;
    j["t"] = RoundTime(t);
    j["kind"] = "analytics";
    j["name"] = name;
    j["params"] = std::move(p);
    // dump() throws on text that is not valid UTF-8, so names and values must be.
    return j.dump();
}

std::string LocalAnalyticsService::PropertyLine(double t, const std::string& name, const std::string& value) {
    nlohmann::ordered_json j;
    j["t"] = RoundTime(t);
    j["kind"] = "property";
    j["name"] = name;
    j["value"] = value;
    return j.dump();
}

void LocalAnalyticsService::LogEvent(const std::string& name, const AnalyticsParams& params) {
    Append(EventLine(engine::Time::realtimeSinceStartup(), name, params));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Append(PropertyLine(engine::Time::realtimeSinceStartup(), name, value));
}

// The user ID is not recorded locally.
void LocalAnalyticsService::SetUserId(const std::string&) {}
void LocalAnalyticsService::LogCrashReport(const std::string& message) {
    nlohmann::ordered_json j{{"kind", "crash_log"}, {"text", message}};
    AppendRecord(j.dump());
}

void LocalAnalyticsService::SetCrashReportCustomKey(const std::string& key, const std::string& value) {
    nlohmann::ordered_json j{{"kind", "crash_key"}, {"key", key}, {"value", value}};
    AppendRecord(j.dump());
}

void LocalAnalyticsService::SubscribeTopic(const std::string& topic) {
    nlohmann::ordered_json j{{"kind", "topic"}, {"name", topic}};
    AppendRecord(j.dump());
}

void LocalAnalyticsService::AppendRecord(const std::string& line) {
    std::lock_guard lock(mutex_);
    // Append mode keeps the lines of earlier runs. If opening fails, the record is dropped and the
    // next call tries again.
    if (!records_) records_ = std::fopen(recordsPath_.c_str(), "a");
    if (!records_) return;
    std::fwrite(line.data(), 1, line.size(), records_);
    std::fputc('\n', records_);
    std::fflush(records_);
}

void LocalAnalyticsService::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            // Logged once only, or each event would repeat the error while the path cannot be
            // opened.
            if (!warned_) engine::Log::Error("cannot append to " + path_);
            warned_ = true;
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace sdk
