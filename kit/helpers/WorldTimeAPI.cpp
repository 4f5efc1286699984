/*
 * Keeps the current time as a pair: a date, and the engine's running time at which that date was
 * taken. Awake fills the pair from the device clock, and the coroutine it starts replaces it with
 * the service's answer or a fresh device reading. Reading the time adds what has run since then,
 * so later changes to the device clock do not move it.
 */
#include "kit/helpers/WorldTimeAPI.h"

#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"

namespace kit {

void WorldTimeAPI::Awake() {
    // Until the service answers, the device clock stands in: a date of year 1 would be stored as
    // the last open date by anything that asks during start-up.
    currentDateTime_ = DateTime::Now();
    offsetTime = engine::Time::realtimeSinceStartup();
    if (!s_instance) {
        s_instance = this;
        engine::DontDestroyOnLoad(gameObject());
    } else if (s_instance.Get() != this) {
        engine::Destroy(gameObject());
    }
    StartCoroutine(GetRealDateTimeFromAPI());
}

// Takes the leading date and the first hh:mm:ss. A fraction and a zone offset are dropped without
// conversion, so the result is wall-clock time in the zone the service wrote. With a date alone
// the time is midnight.
std::optional<DateTime> WorldTimeAPI::ParseServiceTime(const std::string& datetime) {
    static const std::regex datePattern(R"(^\d{4}-\d{2}-\d{2})");
    static const std::regex timePattern(R"(\d{2}:\d{2}:\d{2})");
    std::smatch d, t;
    if (!std::regex_search(datetime, d, datePattern)) return std::nullopt;
    std::string joined = d.str();
    if (std::regex_search(datetime, t, timePattern)) joined += " " + t.str();
    return DateTime::Parse(joined);
}

engine::Routine WorldTimeAPI::GetRealDateTimeFromAPI() {
    std::string error;
    bool unreachable = false;
    if (s_endpoint.empty()) {
        engine::Log::Debug("world time: no address is configured; the device clock is used");
        unreachable = true;
    } else {
        auto op = engine::WebRequest::Get(s_endpoint).SetTimeout(10).SendAsync();
        // op stays alive in the coroutine's frame, so the raw pointer in the condition remains
        // good while waiting.
        co_await engine::WaitUntil([p = op.get()] { return p->isDone; });
        if (op->result.ok) {
            auto j = nlohmann::json::parse(op->result.body, nullptr, false);
            std::optional<DateTime> parsed;
            if (j.is_object() && j.contains("datetime") && j["datetime"].is_string())
                parsed = ParseServiceTime(j["datetime"].get<std::string>());
            if (parsed)
                currentDateTime_ = *parsed;
            else
                error =
                    "the world-time reply has no readable \"datetime\": " + op->result.body.substr(0, 120);
        } else {
            // Offline is an ordinary state for a phone: one quiet line, not an error per launch.
            engine::Log::Warning("WARNING: world time: " + s_endpoint + " cannot be reached (" +
                                 op->result.error + "); the device clock is used");
            unreachable = true;
        }
    }
    if (!error.empty()) engine::Log::Error("Error: world time: " + error);
    if (!error.empty() || unreachable) currentDateTime_ = DateTime::Now();
    // Must move together with currentDateTime_: with the old mark, a reply arriving 3 seconds
    // after Awake would make the clock run 3 seconds ahead.
    offsetTime = engine::Time::realtimeSinceStartup();
    // Set after a failure too: it means the attempt is over, not that the service answered.
    IsTimeLodaed = true;
}

DateTime WorldTimeAPI::GetCurrentDateTime() const {
    return currentDateTime_.AddSeconds(engine::Time::realtimeSinceStartup() - offsetTime);
}

DateTime WorldTimeAPI::CurrentDateTime() {
    if (WorldTimeAPI* w = Instance()) return w->GetCurrentDateTime();
    return DateTime::Now();
}

}  // namespace kit
