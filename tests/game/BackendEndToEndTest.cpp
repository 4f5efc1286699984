#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"
#include "tools/backend/ReferenceBackend.h"
#include "tools/backend/SdkRoutes.h"

namespace {

std::vector<nlohmann::json> TraceLines(const std::string& path, const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(testing_support::ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == kind) out.push_back(j);
    }
    return out;
}

}  // namespace

// The whole game against the local reference backend in one run: remote values are fetched and
// applied, the runtime ad ids replace the second network's authored ones (and are kept for the
// next launch, which does not ask again within the hour), the analytics lines reach the collector,
// and the promoted app opened from the home screen comes from the backend: the list, the video
// (downloaded once into the data folder), the impression and click reports and the store link. The
// sim's clock runs far ahead of the wall clock while replies come in real time: the taps leave them
// seconds of simulated time (many real milliseconds) to arrive.
TEST(ReferenceBackendRun, RemoteConfigRuntimeIdsCollectorAndCrossPromotionInOneRun) {
    tools::ReferenceBackend backend;
    ASSERT_TRUE(
        backend.Start(0, R"({"hbt_interstitial_interval_in_seconds": 42, "level_start_show_inter": 7})"));

    testing_support::TempDir dir;
    auto settings = nlohmann::json::parse(
        testing_support::ReadFile(std::string(WEBLINE_CONTENT_DIR) + "/settings/HarbitonAppSettings.json"));
    settings["remoteConfigUrl"] = backend.Url("/remote-config");
    settings["analyticsCollectorUrl"] = backend.Url("/collect");
    settings["crossPromotionHost"] = backend.Url("");
    settings["runtimeUrlAndroid"] = backend.Url("/v1/runtime-ids");
    settings["runtimeCodeAndroid"] = "e2e-code";
    const std::string settingsPath = dir.File("settings.json");
    testing_support::WriteFile(settingsPath, settings.dump(2));
    const std::string script = dir.File("s.jsonl");
    testing_support::WriteFile(script,
                               "{\"t\":4.5,\"tap\":\"HomeCanvas/MoreGames\"}\n"
                               "{\"t\":38.0,\"tap\":\"CrossPromoCanvas/CrossPromo/Cta\"}\n"
                               "{\"t\":40.0,\"tap\":\"CrossPromoCanvas/Close\"}\n"
                               "{\"t\":42.0,\"tap\":\"HomeCanvas/Play\"}\n");
    const std::string trace = dir.File("trace.jsonl");
    const std::string env =
        "WEBLINE_SDK_SETTINGS=" + settingsPath + " WEBLINE_WORLD_TIME_URL=" + backend.Url("/worldtime");

    testing_support::WeblineRun run = testing_support::RunWebline(
        "sim --data-dir " + dir.File("data") + " --set CountTutorialFinish=3 --seconds 55 --script " +
            script + " --trace " + trace,
        env);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Error: "), std::string::npos)
        << "the world-time service answered: " << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;

    // Remote configuration.
    EXPECT_GE(backend.RemoteConfigRequests(), 1);
    const std::string cache = testing_support::ReadFile(dir.File("data/remote_config_cache.json"));
    EXPECT_NE(cache.find("hbt_interstitial_interval_in_seconds"), std::string::npos) << cache;
    EXPECT_NE(cache.find("42"), std::string::npos) << cache;

    // The collector.
    bool levelStart = false, idsLoaded = false;
    for (const std::string& line : backend.CollectedLines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        if (j.value("name", "") == "level_start") levelStart = true;
        if (j.value("name", "") == "load_dynamic_id_finished" && j.dump().find("True") != std::string::npos)
            idsLoaded = true;
    }
    EXPECT_TRUE(levelStart) << backend.CollectedLines().size() << " lines collected";
    EXPECT_TRUE(idsLoaded) << "load_dynamic_id_finished with success True reached the collector";

    // Runtime ids: asked once, stored scrambled, and in force for the second network's banner.
    tools::SdkRoutes& sdk = backend.Sdk();
    EXPECT_EQ(sdk.runtimeRequests, 1);
    testing_support::WeblineRun prefs = testing_support::RunWebline("prefs --data-dir " + dir.File("data"));
    auto stored = nlohmann::json::parse(prefs.output, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << prefs.output;
    EXPECT_FALSE(stored.value("hbt_DynamicIds", "").empty());
    EXPECT_EQ(stored.value("hbt_DynamicIds", "").find("runtime-"), std::string::npos) << "kept scrambled";
    EXPECT_TRUE(stored.contains("hbt_last_success_load_dynamic_id"));
    std::vector<std::string> banners;
    for (const auto& ad : TraceLines(trace, "ad"))
        if (ad.value("format", "") == "banner" && ad.value("action", "") == "show")
            banners.push_back(ad.value("network", "") + " " + ad.value("unit", ""));
    ASSERT_FALSE(banners.empty()) << "a banner in play";
    EXPECT_EQ(banners.front(), "sim_backup runtime-banner");

    // Cross promotion: the list, the video, the reports and the store link.
    EXPECT_EQ(sdk.adsRequests, 1);
    EXPECT_EQ(sdk.videoRequests, 1) << run.output;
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
    for (const auto& u : TraceLines(trace, "url")) urls.push_back(u.value("url", ""));
    EXPECT_EQ(
        urls,
        (std::vector<std::string>{
            "market://"
            "details?id=com.webline.nightrun&referrer=crosspromo&adgroup=1%3Bcom.webline.game%3Bhome"}));

    // A second launch within the hour uses the kept ids without asking again.
    testing_support::WeblineRun again = testing_support::RunWebline(
        "sim --data-dir " + dir.File("data") + " --set CountTutorialFinish=3 --seconds 6", env);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(sdk.runtimeRequests, 1);
}
