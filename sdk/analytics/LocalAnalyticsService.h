#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "sdk/analytics/AnalyticsService.h"

namespace sdk {

// The embedded default: one JSON line per event or user property, appended to a file
// (analytics.jsonl in the data folder) and flushed at once so a crash loses nothing.
//   {"t":1.25,"kind":"analytics","name":"level_start","params":[["level",1],["skin","BasicSpider"]]}
//   {"t":1.25,"kind":"property","name":"level_max","value":"2.0"}
class LocalAnalyticsService : public AnalyticsService {
  public:
    explicit LocalAnalyticsService(std::string path);
    ~LocalAnalyticsService() override;

    void CheckDependencies(std::function<void(bool, std::string)> done) override;
    std::string InstanceId() override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void LogCrashReport(const std::string& message) override;
    void SetCrashReportCustomKey(const std::string& key, const std::string& value) override;
    void SubscribeTopic(const std::string& topic) override;
    // Crash-report lines, keys and messaging topics go to this sibling file (cloud_records.jsonl).
    const std::string& RecordsPath() const { return recordsPath_; }

    const std::string& Path() const { return path_; }
    // The JSON line for an event or a property, as written (also used by the sim trace).
    static std::string EventLine(double t, const std::string& name, const AnalyticsParams& params);
    static std::string PropertyLine(double t, const std::string& name, const std::string& value);

  private:
    void Append(const std::string& line);
    void AppendRecord(const std::string& line);
    std::string path_;
    std::string recordsPath_;
    std::FILE* file_ = nullptr;
    std::FILE* records_ = nullptr;
    std::mutex mutex_;
    bool warned_ = false;
};

}  // namespace sdk
