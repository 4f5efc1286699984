#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"
#include "support/WeblineRun.h"
#include "tools/backend/ReferenceBackend.h"

namespace {

int RunSim(const std::string& env, const std::string& args, std::string& output) {
    testing_support::WeblineRun r = testing_support::RunWebline("sim " + args, env);
    output = r.output;
    return r.status;
}

}  // namespace

// The whole game against the local reference backend: remote values are fetched and applied, and
// the analytics lines reach the collector.
TEST(ReferenceBackendRun, RemoteValuesAreAppliedAndAnalyticsArriveAtTheCollector) {
    tools::ReferenceBackend backend;
    ASSERT_TRUE(backend.Start(0, R"({"hbt_interstitial_interval_in_seconds": 42, "level_start_show_inter": 7})"));

    testing_support::TempDir dir;
    auto settings = nlohmann::json::parse(
        testing_support::ReadFile(std::string(WEBLINE_CONTENT_DIR) + "/settings/HarbitonAppSettings.json"));
    settings["remoteConfigUrl"] = backend.Url("/remote-config");
    settings["analyticsCollectorUrl"] = backend.Url("/collect");
    const std::string settingsPath = dir.File("settings.json");
    testing_support::WriteFile(settingsPath, settings.dump(2));
    const std::string script = dir.File("s.jsonl");
    testing_support::WriteFile(script, "{\"t\":3.5,\"tap\":\"TutorialCanvas/TapToStart\"}\n");

    std::string out;
    const std::string env = "WEBLINE_SDK_SETTINGS=" + settingsPath +
                            " WEBLINE_WORLD_TIME_URL=" + backend.Url("/worldtime");
    int status = RunSim(env, "--data-dir " + dir.File("data") + " --seconds 25 --script " + script, out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("Error: "), std::string::npos) << "the world-time service answered: " << out;

    EXPECT_GE(backend.RemoteConfigRequests(), 1);
    const std::string cache = testing_support::ReadFile(dir.File("data/remote_config_cache.json"));
    EXPECT_NE(cache.find("hbt_interstitial_interval_in_seconds"), std::string::npos) << cache;
    EXPECT_NE(cache.find("42"), std::string::npos) << cache;

    bool levelStart = false;
    for (const std::string& line : backend.CollectedLines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("name", "") == "level_start") levelStart = true;
    }
    EXPECT_TRUE(levelStart) << backend.CollectedLines().size() << " lines collected";
}
