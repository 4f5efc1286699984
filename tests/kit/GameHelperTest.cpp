/*
 * Checks duration text, shared wait objects, aspect-keeping sizes, date text and the world time
 * fetched over HTTP. The service test runs a small local server on its own thread, and FetchTime
 * steps the runtime until a time is loaded, from the service or from the local clock. The endpoint
 * is static and outlives a test, so it is set before the component is created and set again at the
 * end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "kit/helpers/DateTime.h"
#include "kit/helpers/GameHelper.h"
#include "kit/helpers/WorldTimeAPI.h"
#include "support/TestRuntime.h"

using kit::DateTime;
using kit::GameHelper;

TEST(GameHelper, FormattedDurations) {
    // Exactly 3600 s still reads as 60 minutes and exactly 86400 s as 24 hours; the longer forms
    // show at 3661 s and at one day plus 3661 s. Below a day, the hour has one digit in the short
    // form and two in the long one.
    struct Case {
        long seconds;
        const char* text;
    } cases[] = {{0, "0:00:00"},       {59, "0:00:59"},      {3600, "0:60:00"},
                 {3661, "01:01:01"},   {86400, "24:00:00"},  {86400 + 3661, "01d 01:01:01"},
                 {10 * 86400 + 59, "10d 00:00:59"}};
    for (auto c : cases) EXPECT_EQ(GameHelper::GetFormattedDateTimeFromSeconds(c.seconds), c.text) << c.seconds;
}

TEST(GameHelper, WaitObjectsAreSharedByDuration) {
    // The addresses are compared, so the helper has to return references to objects it keeps; two
    // temporaries bound to a and b would have different addresses.
    const auto& a = GameHelper::WaitForSeconds(1.5f);
    const auto& b = GameHelper::WaitForSeconds(1.5f);
    const auto& c = GameHelper::WaitForSeconds(0.5f);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_FLOAT_EQ(a.Seconds(), 1.5f);
}

TEST(GameHelper, FitSizeKeepsTheChildAspect) {
    // The tighter side sets the scale: 200x100 into 100x100 is scaled by 0.5, giving 100x50.
    EXPECT_EQ(GameHelper::FitSize({200, 100}, {100, 100}), (engine::Vec2{100, 50}));
    EXPECT_EQ(GameHelper::FitSize({100, 200}, {100, 100}), (engine::Vec2{50, 100}));
}

TEST(DateTimeText, GeneralFormRoundTripsAndBadTextIsRejected) {
    // A leap day just after midnight covers two edges at once: 29 February has to be accepted, and
    // hour 0 is written as 12 AM.
    DateTime d = DateTime::FromCivil(2024, 2, 29, 0, 5, 7);
    EXPECT_EQ(d.ToString(), "2/29/2024 12:05:07 AM");
    EXPECT_EQ(DateTime::Parse(d.ToString()), d);
    EXPECT_EQ(DateTime::Parse("2024-02-29 00:05:07"), d);
    // Among these are a day the month lacks, a month 13, 29 February in a common year, and an hour
    // 13 combined with PM.
    for (const char* bad : {"", "2/30/2024 1:00:00 PM", "13/1/2024", "2/29/2023", "hello", "1/1/2024 13:00:00 PM"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    EXPECT_EQ(DateTime::MinValue().ToString(), "1/1/1 12:00:00 AM");
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 20).DayOfWeek(), 0) << "a Sunday";
}

namespace {

// A world-time service on 127.0.0.1 answering with a fixed local date-time.
struct TimeServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    explicit TimeServer(std::string datetime) {
        server.Get("/api/ip", [datetime](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"datetime":")" + datetime + R"(","timezone":"Etc/UTC"})", "application/json");
        });
        server.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so the port is known when the constructor
        // returns and can go straight into the endpoint.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~TimeServer() {
        // stop makes listen_after_bind return; without it the join would wait forever.
        server.stop();
        thread.join();
    }
};

kit::WorldTimeAPI* FetchTime(testing_support::TestRuntime& t) {
    auto* w = engine::GameObject::Create("WorldTimeAPI")->AddComponent<kit::WorldTimeAPI>();
    // The sleep gives the HTTP request real time, at least 1.2 s over 600 rounds. The loop can
    // also end with nothing loaded, so callers must check the flag.
    for (int i = 0; i < 600 && !w->IsTimeLodaed; ++i) {
        t.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return w;
}

}  // namespace

TEST(WorldTime, ServiceTimeDrivesLastMondayOnASunday) {
    TimeServer server("2026-12-20T15:30:00.123456+00:00");  // a Sunday
    kit::WorldTimeAPI::SetEndpoint("http://127.0.0.1:" + std::to_string(server.port) + "/api/ip");
    testing_support::TestRuntime t;
    auto* w = FetchTime(t);
    ASSERT_TRUE(w->IsTimeLodaed);
    DateTime now = w->GetCurrentDateTime();
    EXPECT_EQ(now.Year(), 2026);
    EXPECT_EQ(now.Day(), 20);
    // Sunday is day 0, yet it belongs to the week that began six days earlier: the 20th gives
    // Monday the 14th, not the 21st, at one second past midnight.
    EXPECT_EQ(GameHelper::GetLastMonday(), DateTime::FromCivil(2026, 12, 14, 0, 0, 1));
    kit::WorldTimeAPI::SetEndpoint("");
}

TEST(WorldTime, UnreachableServiceFallsBackToTheLocalClockWithOneWarning) {
    kit::WorldTimeAPI::SetEndpoint("http://127.0.0.1:9/api/ip");  // discard port: nothing listens
    // Atomic, so the counts hold even when a line is logged from another thread.
    std::atomic<int> errors{0}, warnings{0};
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) ++errors;
        if (level == engine::LogLevel::Warning && text.find("world time") != std::string_view::npos) ++warnings;
    });
    testing_support::TestRuntime t;
    auto* w = FetchTime(t);
    // The sink refers to local counters, so it is removed before they go out of scope.
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(w->IsTimeLodaed);
    EXPECT_EQ(errors.load(), 0) << "offline is not an error";
    EXPECT_EQ(warnings.load(), 1);
    DateTime local = DateTime::Now();
    EXPECT_LE(std::llabs(w->GetCurrentDateTime().TotalSeconds() - local.TotalSeconds()), 5);
    kit::WorldTimeAPI::SetEndpoint("");
}

TEST(WorldTime, ParsesTheDateAndTimeOutOfTheServiceText) {
    // The fraction and the offset are dropped, not applied: 03:04:05.9+07:00 stays 03:04:05.
    EXPECT_EQ(kit::WorldTimeAPI::ParseServiceTime("2026-01-02T03:04:05.9+07:00"), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    EXPECT_FALSE(kit::WorldTimeAPI::ParseServiceTime("garbage").has_value());
}
