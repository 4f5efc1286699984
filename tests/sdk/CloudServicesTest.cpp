/*
 * Checks the cloud service: what is queued before it is ready, remote config fetched over HTTP,
 * and analytics lines sent in batches to a collector. Tests install the service, config source or
 * collector on the singleton, start it, and then drive it with frames, PumpUntil or Tick while
 * local HTTP servers answer on other threads. Results are read from the service itself, from files
 * under dir, or from what the servers received. Data shared with a server's handler is atomic or
 * guarded by a mutex.
 */
#include <nlohmann/json.hpp>

#include "LocalServer.h"
#include "SdkTestEnv.h"
#include "engine/core/Log.h"
#include "sdk/adapters/AnalyticsCollector.h"
#include "sdk/adapters/HttpRemoteConfigSource.h"
#include "tools/backend/ReferenceBackend.h"

using namespace sdktest;
using sdk::CloudServiceManager;

namespace {

class CloudServicesTest : public SdkTest {
  protected:
    CloudServiceManager& Cloud() { return CloudServiceManager::Instance(); }
    void StartLocal() {
        Cloud().SetService(std::make_unique<sdk::LocalAnalyticsService>(dir + "/analytics.jsonl"));
        Cloud().Initialize(true);
        // The service is not ready until a frame has run after Initialize.
        rt.Frames(1);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Cloud().IsInitialized());
    }
    // Has to come before InitializeRemoteConfig, so that the fetch goes to this url.
    void FetchFrom(const std::string& url) {
        Cloud().SetRemoteConfigSource(std::make_unique<sdk::HttpRemoteConfigSource>(url, dir + "/rc.json"));
    }
};

}  // namespace

TEST_F(CloudServicesTest, EventsBeforeReadyArriveFirstAndInOrder) {
    Cloud().SetService(std::make_unique<sdk::LocalAnalyticsService>(dir + "/analytics.jsonl"));
    Cloud().LogEvent("level_start", {{"level", 1}, {"skin", "BasicSpider"}});
    Cloud().SetUserProperty("level_max", "2.0");
    // A param without a value is written as null, as the second record shows.
    Cloud().LogEvent("level_end", {{"level", 1}, {"method", std::monostate{}}});
    Cloud().Initialize(false);
    // The queue still holds both events after Initialize, and the user property set between them
    // is not part of this count.
    EXPECT_EQ(Cloud().QueuedEventCount(), 2u);
    rt.Frames(1);
    Cloud().LogEvent("after", {});
    const auto lines = Lines(dir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    // Removes one field from each record so that the rest can be compared as text. The JSON
    // library keeps object keys sorted, so the dump has a fixed order, while the params are arrays
    // and keep the order in which they were logged.
    auto strip = [](const std::string& l) {
        auto j = nlohmann::json::parse(l);
        j.erase("t");
        return j.dump();
    };
    EXPECT_EQ(strip(lines[0]),
              R"({"kind":"analytics","name":"level_start","params":[["level",1],["skin","BasicSpider"]]})");
    EXPECT_EQ(strip(lines[1]),
              R"({"kind":"analytics","name":"level_end","params":[["level",1],["method",null]]})");
    // The property was set between the two events but is written after both of them, and still
    // ahead of events logged once the service is ready.
    EXPECT_EQ(strip(lines[2]), R"({"kind":"property","name":"level_max","value":"2.0"})");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "after");
}

TEST_F(CloudServicesTest, CrashReportsAndTopicsAreRecorded) {
    // Logged before the service starts, so both crash entries have to be held and written out
    // later.
    Cloud().LogCrashReport("queued line");
    Cloud().SetCrashReportCustomKey("level", "4");
    StartLocal();
    const std::string records = ReadFile(dir + "/cloud_records.jsonl");
    EXPECT_NE(records.find(R"({"kind":"topic","name":"all"})"), std::string::npos) << records;
    // The search text has no closing quote, so it matches whatever follows this prefix in the
    // name.
    EXPECT_NE(records.find(R"("name":"timezone_offset)"), std::string::npos);
    EXPECT_NE(records.find(R"({"kind":"crash_log","text":"queued line"})"), std::string::npos);
    EXPECT_NE(records.find(R"({"kind":"crash_key","key":"level","value":"4"})"), std::string::npos);
    EXPECT_TRUE(Cloud().IsMessagingInitialized());
}

TEST_F(CloudServicesTest, DefaultsUntilFetchedThenFetchedValues) {
    LocalServer server;
    server.server.Get("/rc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"hbt_interstitial_interval_in_seconds":30,"mrec_enabled":"false","extra":1.5})",
                        "application/json");
    });
    server.Start();
    FetchFrom(server.Url("/rc"));
    StartLocal();
    Cloud().InitializeRemoteConfig({{"seconds_sleep_show_ads", int64_t{10}}});
    // Nothing has been pumped since the fetch began, so these reads still give the defaults: 15
    // and true from the SDK.
    EXPECT_EQ(Cloud().GetRCLongValue("hbt_interstitial_interval_in_seconds"), 15);
    EXPECT_TRUE(Cloud().GetRCBoolValue("mrec_enabled"));
    std::vector<bool> told;
    // Added after the fetch was started but before the first pump, which is early enough to hear
    // that it completed.
    engine::Subscription hearing =
        Cloud().OnRemoteConfigFetchCompleted.AddListener([&](bool ok) { told.push_back(ok); });
    ASSERT_TRUE(PumpUntil([&] { return Cloud().IsRemoteConfigFetched(); }));
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(Cloud().GetRCLongValue("hbt_interstitial_interval_in_seconds"), 30);
    // The server sent the text "false", which is read as a bool and replaces the default of true.
    EXPECT_FALSE(Cloud().GetRCBoolValue("mrec_enabled"));
    // This key has no default, yet it can be read once it has been fetched.
    EXPECT_DOUBLE_EQ(Cloud().GetRCDoubleValue("extra"), 1.5);
    EXPECT_EQ(Cloud().GetRCLongValue("seconds_sleep_show_ads"), 10) << "not fetched: default";
    EXPECT_EQ(Cloud().GetRCStringValue("hbt_latest_version"), engine::Application::version());
}

TEST_F(CloudServicesTest, FetchedValuesOfTheWrongTypeKeepTheDefault) {
    LocalServer server;
    server.server.Get("/rc", [](const httplib::Request&, httplib::Response& res) {
        // Covers text that is no number, a number sent as text, a whole number for a fractional
        // default, an array, and a bool sent as text.
        res.set_content(R"({"hbt_interstitial_interval_in_seconds":"soon","seconds_sleep_show_ads":"25",)"
                        R"("ratio":3,"flag":[1],"on":"true"})",
                        "application/json");
    });
    server.Start();
    FetchFrom(server.Url("/rc"));
    StartLocal();
    std::vector<std::string> warnings;
    // In place before the fetch starts, so warnings raised while the values are taken over are
    // caught.
    const int sink =
        engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    // The type of the default decides how the fetched value is read, which is why 10 is passed as
    // an int64_t, 0.5 as a double and false as a bool.
    Cloud().InitializeRemoteConfig({{"seconds_sleep_show_ads", int64_t{10}}, {"ratio", 0.5}, {"on", false}});
    ASSERT_TRUE(PumpUntil([&] { return Cloud().IsRemoteConfigFetched(); }));
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(Cloud().GetRCLongValue("hbt_interstitial_interval_in_seconds"), 15) << "text that is no number";
    EXPECT_EQ(Cloud().GetRCLongValue("seconds_sleep_show_ads"), 25) << "a number sent as text";
    EXPECT_DOUBLE_EQ(Cloud().GetRCDoubleValue("ratio"), 3.0);
    EXPECT_TRUE(Cloud().GetRCBoolValue("on"));
    bool named = false;
    // The warning has to name the key and the expected type, so that a bad value can be traced to
    // its entry.
    for (const std::string& w : warnings)
        named = named ||
                w.find("\"hbt_interstitial_interval_in_seconds\": expected an integer") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(CloudServicesTest, AppDefaultReplacesTheSdkDefault) {
    Cloud().InitializeRemoteConfig({{"hbt_interstitial_interval_in_seconds", int64_t{40}}});
    // The SDK's own default for this key is 15, so 40 shows that the app's value wins without any
    // fetch.
    EXPECT_EQ(Cloud().GetRCLongValue("hbt_interstitial_interval_in_seconds"), 40);
}

TEST_F(CloudServicesTest, FailedFetchKeepsDefaultsAndReportsTheError) {
    LocalServer server;
    server.server.Get("/rc", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        // The body is well formed and carries a usable 99, so the status alone has to keep it out;
        // the check further down still expects 15.
        res.set_content(R"({"hbt_interstitial_interval_in_seconds":99})", "application/json");
    });
    server.server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
        // Valid JSON, but an array, which has no keys to read values from.
        res.set_content("[1,2]", "application/json");
    });
    server.Start();
    struct Case {
        const char* name;
        std::string url;
        // The offline case has the same URL as the status case, so the two differ only in whether
        // the internet counts as reachable.
        bool online;
    } cases[] = {{"offline", server.Url("/rc"), false},
                 {"status 500", server.Url("/rc"), true},
                 {"not an object", server.Url("/bad"), true}};
    for (const Case& c : cases) {
        // Drops the singleton with the state left by the previous case, so the source and the
        // service have to be installed again afterwards.
        CloudServiceManager::Shutdown();
        engine::Application::SetInternetReachableOverride(c.online);
        FetchFrom(c.url);
        StartLocal();
        std::vector<bool> told;
        engine::Subscription hearing =
        Cloud().OnRemoteConfigFetchCompleted.AddListener([&](bool ok) { told.push_back(ok); });
        Cloud().InitializeRemoteConfig({});
        ASSERT_TRUE(PumpUntil([&] { return Cloud().IsRemoteConfigFetchError(); })) << c.name;
        EXPECT_FALSE(Cloud().IsRemoteConfigFetched()) << c.name;
        EXPECT_EQ(told, (std::vector<bool>{false})) << c.name;
        EXPECT_EQ(Cloud().GetRCLongValue("hbt_interstitial_interval_in_seconds"), 15) << c.name;
    }
}

TEST_F(CloudServicesTest, FetchedValuesAreCachedForTenMinutes) {
    LocalServer server;
    std::atomic<int> version{1};
    server.server.Get("/rc", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"v":)" + std::to_string(version.load()) + "}", "application/json");
    });
    server.Start();
    FetchFrom(server.Url("/rc"));
    StartLocal();
    Cloud().InitializeRemoteConfig({});
    ASSERT_TRUE(PumpUntil([&] { return Cloud().IsRemoteConfigFetched(); }));
    EXPECT_EQ(Cloud().GetRCLongValue("v"), 1);
    // From now on the server would answer 2, so a value of 1 can only come from the cache.
    version = 2;
    struct Step {
        double advance;
        // The running total of requests, not the number for one step. At 599 s the cached value
        // still serves, with 1 request; 2 s later, at 601 s, the ten minutes are over and a second
        // request brings the new value.
        size_t requests;
        int64_t value;
    } steps[] = {{599, 1, 1}, {2, 2, 2}};
    for (const Step& s : steps) {
        AdvanceClockSeconds(s.advance);
        int done = 0;
        engine::Subscription hearing = Cloud().OnRemoteConfigFetchCompleted.AddListener([&](bool) { ++done; });
        Cloud().FetchRemoteConfig();
        // Completion is reported both for a cached answer and for a real fetch, so one wait serves
        // both steps.
        ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
        // The listener refers to done, which belongs to this round of the loop.
        hearing.Reset();
        EXPECT_EQ(server.Count("/rc"), s.requests) << s.advance;
        EXPECT_EQ(Cloud().GetRCLongValue("v"), s.value) << s.advance;
    }
}

TEST_F(CloudServicesTest, CollectorReceivesBatchesInOrderAndRetriesFailures) {
    LocalServer server;
    std::atomic<bool> failing{true};
    std::mutex m;
    std::vector<nlohmann::json> received;
    std::vector<std::string> batchIds;  // of every post, failed or taken
    server.server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // Held only in this inner scope. The handler locks m again further down, and a
            // std::mutex locked twice by one thread would deadlock.
            std::lock_guard lock(m);
            batchIds.push_back(req.get_header_value("X-Webline-Batch"));
            EXPECT_EQ(req.get_header_value("X-Webline-Install"), "install-1");
            EXPECT_FALSE(req.get_header_value("X-Webline-Clock").empty());
        }
        if (failing) {
            res.status = 503;
            return;
        }
        std::lock_guard lock(m);
        for (auto& line : nlohmann::json::parse(req.body)) received.push_back(line);
    });
    server.Start();
    Cloud().SetCollector(std::make_unique<sdk::AnalyticsCollector>(server.Url("/collect"), "install-1"));
    StartLocal();
    for (int i = 0; i < 25; ++i) Cloud().LogEvent("e" + std::to_string(i), {{"i", i}});
    Cloud().SetUserProperty("total_money", "90");
    double now = 0;
    // Hands the service a time of the test's own that moves one second per call, so waits measured
    // by it pass without real waiting.
    auto tick = [&] {
        now += 1.0;
        Cloud().Tick(now);
    };
    tick();
    // Waits for the 503 to come back. The 25 events and the property, 26 lines, then have to be
    // still pending.
    ASSERT_TRUE(PumpUntil([&] { return !Cloud().Collector()->InFlight(); }));
    EXPECT_EQ(Cloud().Collector()->PendingCount(), 26u) << "a failed batch is kept";
    failing = false;
    ASSERT_TRUE(PumpUntil([&] {
        tick();
        std::lock_guard lock(m);
        // Both conditions are needed: the server has the lines before the collector has heard the
        // reply that lets it drop them.
        return received.size() == 26u && Cloud().Collector()->PendingCount() == 0;
    }));
    for (int i = 0; i < 25; ++i) EXPECT_EQ(received[i]["name"], "e" + std::to_string(i));
    EXPECT_EQ(received[25]["kind"], "property");
    EXPECT_EQ(Cloud().Collector()->PendingCount(), 0u);
    // The resend is the same batch, so a collector that saw it once can tell.
    ASSERT_GE(batchIds.size(), 2u);
    EXPECT_FALSE(batchIds.front().empty());
    // The last post carries the id of the first one, which failed, so all 26 lines travelled as
    // one batch and kept its id on the resend.
    EXPECT_EQ(batchIds.back(), batchIds.front());
}

// The backend's collector behind a relay that can lose a reply (the batch is stored, the game never
// hears so) and a backend that goes away and comes back on the same store: every line flushed on
// pause or on quit arrives, and each exactly once.
TEST_F(CloudServicesTest, FlushedLinesSurviveALostReplyAndABackendRestartAndCountOnce) {
    tools::ReferenceBackend::Options options;
    options.database = dir + "/events.db";
    std::string error;
    auto first = std::make_unique<tools::ReferenceBackend>();
    ASSERT_TRUE(first->Start(options, error)) << error;
    // Keeps the port that the first backend got. The second one starts from the same options, so
    // it comes up on the same port and store, and the relay goes on finding it there.
    options.port = first->Port();

    std::atomic<bool> loseReply{false};
    std::mutex m;
    std::vector<std::string> relayedBatches;
    LocalServer relay;
    relay.server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        httplib::Client backend("127.0.0.1", options.port);
        httplib::Headers headers;
        // The batch header has to be passed on, since it is what marks a resend as the same batch.
        for (const char* h : {"X-Webline-Install", "X-Webline-Batch", "X-Webline-Clock"})
            headers.emplace(h, req.get_header_value(h));
        auto r = backend.Post("/collect", headers, req.body, "application/json");
        // With no answer from the backend the relay reports 502 and returns before noting the
        // batch, so attempts during the outage do not count in relayedBatches.
        if (!r) {
            res.status = 502;
            return;
        }
        {
            std::lock_guard lock(m);
            relayedBatches.push_back(req.get_header_value("X-Webline-Batch"));
        }
        // The backend has already stored the batch here; only the status is replaced, so the
        // collector takes the send for a failure and keeps its lines.
        res.status = loseReply ? 504 : r->status;
        res.set_content(r->body, "application/json");
    });
    relay.Start();
    Cloud().SetCollector(std::make_unique<sdk::AnalyticsCollector>(relay.Url("/collect"), "install-1"));
    StartLocal();
    sdk::AnalyticsCollector& collector = *Cloud().Collector();
    // Flushes, waits for the reply or the error, and checks how many lines are still held. The
    // argument is the total left over, including lines kept from earlier flushes.
    auto flushOnPause = [&](size_t pendingAfter) {
        Cloud().FlushCollector();
        ASSERT_TRUE(PumpUntil([&] { return !collector.InFlight(); }));
        EXPECT_EQ(collector.PendingCount(), pendingAfter);
    };

    Cloud().LogEvent("flush_a0", {});
    Cloud().LogEvent("flush_a1", {});
    flushOnPause(0);

    loseReply = true;
    Cloud().LogEvent("flush_b0", {});
    Cloud().LogEvent("flush_b1", {});
    flushOnPause(2);  // stored by the backend, but not known to be

    first->Stop();
    loseReply = false;
    Cloud().LogEvent("flush_c0", {});
    flushOnPause(3);  // the kept batch could not be resent; the new line waits behind it

    tools::ReferenceBackend second;
    ASSERT_TRUE(second.Start(options, error)) << error;
    // Nothing is pumped after this call and the next check expects 0 pending, so the call itself
    // has to wait until both the kept batch and the new line are delivered.
    Cloud().FlushCollectorAtQuit();
    EXPECT_EQ(collector.PendingCount(), 0u);

    std::vector<std::string> names;
    // Lines are gathered from both backends, so if the second one had also counted the resent
    // batch, flush_b0 and flush_b1 would appear twice.
    for (const auto* b : {first.get(), &second})
        for (const std::string& line : b->CollectedLines()) {
            const std::string name = nlohmann::json::parse(line).value("name", "");
            // rfind with position 0 tests for a prefix. It leaves out lines that the test did not
            // log itself, as well as lines without a name.
            if (name.rfind("flush_", 0) == 0) names.push_back(name);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"flush_a0", "flush_a1", "flush_b0", "flush_b1", "flush_c0"}));
    std::lock_guard lock(m);
    ASSERT_EQ(relayedBatches.size(), 4u);  // a, b (reply lost), b again after the restart, c
    // Entry 1 is the batch whose reply was lost and entry 2 its resend after the restart; the
    // shared id lets the backend tell that it has these lines already.
    EXPECT_EQ(relayedBatches[1], relayedBatches[2]);
    second.Stop();
}
