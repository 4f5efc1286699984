#pragma once
#include <string>

#include "engine/core/Component.h"
#include "kit/helpers/DateTime.h"

namespace kit {

// The current date from a world-time web service (a GET answering JSON with a "datetime" member),
// or the device's clock when it cannot be reached.
class WorldTimeAPI : public engine::Component {
public:
    static WorldTimeAPI* Instance() { return s_instance.Get(); }
    // Where the service lives; a setting (content/settings/services.json "worldTimeUrl").
    static void SetEndpoint(std::string url) { s_endpoint = std::move(url); }
    static const std::string& Endpoint() { return s_endpoint; }

    bool IsTimeLodaed = false;
    DateTime GetCurrentDateTime() const;
    // The instance's current time, or the device clock when there is no instance.
    static DateTime CurrentDateTime();
    // "2026-12-23T17:04:09.123+07:00" -> 2026-12-23 17:04:09; nothing when the text has no date.
    static std::optional<DateTime> ParseServiceTime(const std::string& datetime);

    void Awake() override;

private:
    engine::Routine GetRealDateTimeFromAPI();

    static inline engine::Ref<WorldTimeAPI> s_instance;
    static inline std::string s_endpoint;
    DateTime currentDateTime_;
    double offsetTime = 0;
};

}  // namespace kit
