#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/WeblineRun.h"
#include "tools/backend/ReferenceBackend.h"
#include "tools/backend/SdkRoutes.h"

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
    ASSERT_TRUE(
        backend.Start(0, R"({"hbt_interstitial_interval_in_seconds": 42, "level_start_show_inter": 7})"));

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
    const std::string env =
        "WEBLINE_SDK_SETTINGS=" + settingsPath + " WEBLINE_WORLD_TIME_URL=" + backend.Url("/worldtime");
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

// The promoted app comes from the backend too: the list, the video (downloaded once into the data
// folder), the impression and the click reports, and the store link the button opens. The sim's
// clock runs far ahead of the wall clock while replies come in real time: the tap and the end of
// the run leave them seconds of simulated time (many real milliseconds) to arrive.
TEST(ReferenceBackendRun, CrossPromotionListVideoAndReportsComeFromTheBackend) {
    tools::ReferenceBackend backend;
    ASSERT_TRUE(backend.Start(0, "{}"));

    testing_support::TempDir dir;
    auto settings = nlohmann::json::parse(
        testing_support::ReadFile(std::string(WEBLINE_CONTENT_DIR) + "/settings/HarbitonAppSettings.json"));
    settings["crossPromotionHost"] = backend.Url("");
    const std::string settingsPath = dir.File("settings.json");
    testing_support::WriteFile(settingsPath, settings.dump(2));
    const std::string script = dir.File("s.jsonl");
    testing_support::WriteFile(script,
                               "{\"t\":4.5,\"call\":\"ShowCrossPromotion\"}\n"
                               "{\"t\":38.0,\"tap\":\"CrossPromoCanvas/CrossPromo/Cta\"}\n");
    const std::string trace = dir.File("trace.jsonl");

    std::string out;
    int status =
        RunSim("WEBLINE_SDK_SETTINGS=" + settingsPath,
               "--data-dir " + dir.File("data") + " --set CountTutorialFinish=3 --seconds 45 --script " +
                   script + " --trace " + trace,
               out);
    ASSERT_EQ(status, 0) << out;

    tools::SdkRoutes& sdk = backend.Sdk();
    EXPECT_EQ(sdk.adsRequests, 1);
    EXPECT_EQ(sdk.videoRequests, 1) << out;
    EXPECT_EQ(testing_support::ReadFile(dir.File("data/cross_promotion_ads.json")).front(), '[');
    size_t videos = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.File("data/cross_promotion_videos"))) {
        ++videos;
        EXPECT_EQ(testing_support::ReadFile(f.path().string()),
                  testing_support::ReadFile(std::string(WEBLINE_CONTENT_DIR) + "/promo/sample.webm"));
    }
    EXPECT_EQ(videos, 1u);
    std::vector<std::string> types;
    {
        std::lock_guard lock(sdk.mutex);
        for (const std::string& r : sdk.reports) types.push_back(nlohmann::json::parse(r).value("type", ""));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"impression", "click"}));

    std::vector<std::string> urls;
    std::istringstream lines(testing_support::ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == "url") urls.push_back(j.value("url", ""));
    }
    EXPECT_EQ(
        urls,
        (std::vector<std::string>{
            "market://"
            "details?id=com.webline.nightrun&referrer=crosspromo&adgroup=1%3Bcom.webline.game%3Bhome"}));
}
