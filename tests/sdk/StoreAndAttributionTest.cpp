/*
 * Runs the update prompt, the review prompt, and the attribution and analytics paths against fakes
 * that answer at once or from another thread. StoreAndAttributionTest installs the fakes into
 * process-wide services, and the fakes write through raw pointers into the fixture's own members,
 * which the tests then read. The tests drive progress by running frames, or by pumping until a
 * condition holds where an HTTP fetch or a thread decides the timing. DefaultServices stands apart
 * from the fixture and sets up its own folder, preferences and settings to check the log the stock
 * services write.
 */
#include <nlohmann/json.hpp>

#include "LocalServer.h"
#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/adapters/AttributionService.h"
#include "sdk/adapters/HttpRemoteConfigSource.h"
#include "sdk/adapters/StoreService.h"
#include "sdk/analytics/AdRevenueLogger.h"
#include "sdk/analytics/BuiltinAnalytics.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/review/InAppReviewController.h"
#include "sdk/review/InAppReviewService.h"
#include "sdk/update/InAppUpdateController.h"

using namespace sdktest;
using sdk::InAppUpdateController;

namespace {

// Has no storage of its own: both pointers must be set before the service is handed over, since
// the Track calls write through them unchecked.
struct RecordingAttribution : sdk::AttributionService {
    std::vector<std::string>* tokens;
    std::vector<Revenue>* revenues;
    void Start(const std::string&, bool) override {}
    void TrackEvent(const std::string& t) override { tokens->push_back(t); }
    void TrackRevenue(const Revenue& r) override { revenues->push_back(r); }
    void GetDeviceId(std::function<void(std::string)> done) override {
        // Calls back from a detached thread, so the caller has to cope with an id that arrives
        // after GetDeviceId has returned and on a thread other than its own.
        std::thread([done] { done("device-1"); }).detach();
    }
    void GetAdvertisingId(std::function<void(std::string)> done) override { done("ad-1"); }
};

struct RecordingStore : sdk::StoreService {
    int* updateRequests;
    int* updatesStarted;
    int* storePages;
    // Read each time RequestReviewFlow is called, so a change affects the next request and not a
    // review already prepared.
    bool reviewOk = true;
    void RequestUpdateInfo(std::function<void(bool, bool)> done) override {
        ++*updateRequests;
        done(true, true);
    }
    void StartImmediateUpdate(std::function<void(bool)> done) override {
        ++*updatesStarted;
        done(true);
    }
    void RequestReviewFlow(std::function<void(bool)> done) override { done(reviewOk); }
    // Reports failure whatever reviewOk says, so even a prepared review ends in the store page
    // fallback.
    void LaunchReviewFlow(std::function<void(bool)> done) override { done(false); }
    void OpenStorePage() override { ++*storePages; }
};

class StoreAndAttributionTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        auto a = std::make_unique<RecordingAttribution>();
        a->tokens = &tokens;
        a->revenues = &revenues;
        sdk::MMPManager::Instance().SetService(std::move(a));
        auto s = std::make_unique<RecordingStore>();
        s->updateRequests = &updateRequests;
        s->updatesStarted = &updatesStarted;
        s->storePages = &storePages;
        // Taken before the move, because the unique_ptr is empty afterwards. StoreService owns the
        // fake, so this pointer is good only until TearDown installs null.
        store = s.get();
        sdk::StoreService::SetCurrent(std::move(s));
        sdk::CloudServiceManager::Instance().SetService(
            std::make_unique<sdk::LocalAnalyticsService>(dir + "/a.jsonl"));
        sdk::CloudServiceManager::Instance().Initialize(false);
        rt.Frames(1);
    }
    void TearDown() override {
        // Drops the fake while the counters it points at still exist.
        sdk::StoreService::SetCurrent(nullptr);
        SdkTest::TearDown();
    }
    std::vector<std::string> tokens;
    std::vector<sdk::AttributionService::Revenue> revenues;
    int updateRequests = 0, updatesStarted = 0, storePages = 0;
    RecordingStore* store = nullptr;
};

}  // namespace

TEST(VersionCompare, DottedNumbersNotText) {
    struct Case {
        const char *a, *b;
        // Compared for equality, so CompareVersions must return exactly -1, 0 or 1 and not just a
        // value of the right sign.
        int cmp;
    } cases[] = {{"1.2.9", "1.2.10", -1},
                 {"1.0.0", "1.0", 0},
                 {"2.0", "1.9.9", 1},
                 {"1.0.0", "1.0.0.1", -1},
                 {"0.1.2", "0.1.2", 0}};
    for (auto& c : cases)
        EXPECT_EQ(InAppUpdateController::CompareVersions(c.a, c.b), c.cmp) << c.a << " vs " << c.b;
}

// Two controllers run in turn: the first finds nothing newer and must not touch the store, the
// second sees a newer version from a local HTTP server and must go through the whole update path.
// The counters carry over between the two halves.
TEST_F(StoreAndAttributionTest, NewerRemoteVersionRequestsAnUpdate) {
    sdk::CloudServiceManager::Instance().InitializeRemoteConfig({});
    rt.Frames(2);
    ASSERT_TRUE(sdk::CloudServiceManager::Instance().IsRemoteConfigFetched());
    // No address: the built-in latest version is the app's own, so nothing to update.
    auto* first = engine::GameObject::Create("u1")->AddComponent<InAppUpdateController>();
    int notUpdated = 0;
    first->OnAppNotUpdated.AddListener(first, [&] { ++notUpdated; });
    rt.Frames(3);
    EXPECT_EQ(updateRequests, 0);
    EXPECT_EQ(notUpdated, 1);

    LocalServer server;
    server.server.Get("/rc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"hbt_latest_version":"1.0.10"})", "application/json");
    });
    server.Start();
    // Drops the manager that already fetched its config. The new one starts empty, so the
    // analytics service has to be supplied again, and the HTTP source is set before
    // InitializeRemoteConfig starts the fetch.
    sdk::CloudServiceManager::Shutdown();
    sdk::CloudServiceManager& cloud = sdk::CloudServiceManager::Instance();
    cloud.SetService(std::make_unique<sdk::LocalAnalyticsService>(dir + "/a.jsonl"));
    cloud.SetRemoteConfigSource(std::make_unique<sdk::HttpRemoteConfigSource>(server.Url("/rc"), ""));
    cloud.Initialize(false);
    cloud.InitializeRemoteConfig({});
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
        // Keeps errors only, so warnings and info lines can't upset the count of one below.
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    auto* second = engine::GameObject::Create("u2")->AddComponent<InAppUpdateController>();
    second->OnAppNotUpdated.AddListener(second, [&] { ++notUpdated; });
    // The first controller already brought notUpdated to 1, so 2 means the second has finished.
    // The fetch takes an unknown number of frames, hence pumping instead of a fixed count.
    ASSERT_TRUE(PumpUntil([&] { return notUpdated == 2; }));
    engine::Log::RemoveSink(sink);
    // The first controller added nothing, so both totals belong to the second. The fake answers
    // the update start with true, and the controller is still expected to log one error and raise
    // OnAppNotUpdated, since the app is still running.
    EXPECT_EQ(updateRequests, 1);
    EXPECT_EQ(updatesStarted, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("There's an error while self update app"), std::string::npos);
}

// Covers both ways to the store page: a prepared review whose launch fails, then a request that
// fails so nothing is prepared.
TEST_F(StoreAndAttributionTest, ReviewFallsBackToTheStorePage) {
    auto* review = engine::GameObject::Create("rate")->AddComponent<sdk::InAppReviewController>();
    rt.Frames(2);
    review->StartReview();
    rt.Frames(3);
    EXPECT_EQ(storePages, 1) << "a launch that fails opens the store page";
    store->reviewOk = false;
    // Initialize has to run again after the flag changes, since the review prepared earlier came
    // from a request that succeeded.
    sdk::InAppReviewService::Instance().Initialize();
    rt.Frames(2);
    review->StartReview();
    rt.Frames(3);
    EXPECT_EQ(storePages, 2) << "no prepared review opens the store page";
}

// Only inter_show_success is given a token, so the banner event must leave the token list alone.
TEST_F(StoreAndAttributionTest, EventTokensAndRevenueReachAttribution) {
    auto& settings = sdk::HarbitonAppSettingsLoader::AppSettings();
    settings.attributionEventTokens["inter_show_success"] = "tok-inter";
    sdk::BuiltinAnalytics::LogInterShowSuccess(sdk::BuiltinAnalytics::ShowSuccessParams("mediation", "home"));
    sdk::BuiltinAnalytics::LogBannerShowSuccess(sdk::BuiltinAnalytics::ShowSuccessParams("backup", "hud"));
    EXPECT_EQ(tokens, (std::vector<std::string>{"tok-inter"})) << "an empty token sends nothing";

    sdk::AdRevenueLogger::LogAdsRevenueEvent({"mediation", "net-a", "unit-1", "interstitial", "home", 0.004});
    // The backup amount is given in millionths of the currency unit: 2500 / 1,000,000 = 0.0025,
    // checked below. The revenue logged before it is passed on in whole units, 0.004.
    sdk::MMPManager::Instance().LogBackupRevenue(2500, "EUR");
    // Stops the test here on a wrong count, as the lines below index both entries.
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[0].currency, "USD");
    EXPECT_DOUBLE_EQ(revenues[0].amount, 0.004);
    EXPECT_EQ(revenues[0].network, "net-a");
    EXPECT_EQ(revenues[0].impressions, 1);
    EXPECT_DOUBLE_EQ(revenues[1].amount, 0.0025);
    EXPECT_EQ(revenues[1].currency, "EUR");
    // Read while the analytics service is still installed, so the line must have reached the disk
    // without waiting for a shutdown.
    const std::string log = ReadFile(dir + "/a.jsonl");
    // Matches raw text, not parsed JSON, so the order of the parameters and the way 0.004 is
    // printed are part of what is checked.
    EXPECT_NE(
        log.find(
            R"("name":"ad_impression","params":[["ad_platform","mediation"],["ad_source","net-a"],)"
            R"(["ad_unit_name","unit-1"],["ad_format","interstitial"],["value",0.004],["currency","USD"],)"
            R"(["placement","home"]])"),
        std::string::npos)
        << log;
}

TEST_F(StoreAndAttributionTest, AttributionDeviceIdBecomesTheAnalyticsUserId) {
    // Keeps the user id and ignores the other calls. It answers the dependency check at once, so
    // the manager has a ready service before the id comes in.
    struct UserIdRecorder : sdk::AnalyticsService {
        std::string* userId;
        void CheckDependencies(std::function<void(bool, std::string)> done) override {
            done(true, "Available");
        }
        std::string InstanceId() override { return "x"; }
        void LogEvent(const std::string&, const sdk::AnalyticsParams&) override {}
        void SetUserProperty(const std::string&, const std::string&) override {}
        void SetUserId(const std::string& id) override { *userId = id; }
        void LogCrashReport(const std::string&) override {}
        void SetCrashReportCustomKey(const std::string&, const std::string&) override {}
    };
    std::string userId;
    sdk::CloudServiceManager::Shutdown();
    auto recorder = std::make_unique<UserIdRecorder>();
    recorder->userId = &userId;
    sdk::CloudServiceManager::Instance().SetService(std::move(recorder));
    sdk::CloudServiceManager::Instance().Initialize(false);
    rt.Frames(1);
    sdk::MMPManager::Instance().Initialize();  // the id arrives from another thread
    // The id comes from a detached thread, so no fixed number of frames would be sure to be
    // enough.
    ASSERT_TRUE(PumpUntil([&] { return !userId.empty(); }));
    EXPECT_EQ(userId, "device-1");
}

TEST(DefaultServices, AnalyticsAndAttributionShareTheLocalLog) {
    // The process id keeps test programs running at the same time out of each other's folders.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("webline-sdk-defaults-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    engine::Application::SetDataPath(dir);
    engine::PlayerPrefs::Open(dir);
    sdk::HarbitonSDK::ResetState();
    sdk::HarbitonAppSettingsLoader::LoadFrom("");
    sdk::HarbitonAppSettingsLoader::AppSettings().attributionEventTokens["banner_click"] = "tok-banner";
    sdk::HarbitonSDK::InstallDefaultServices(dir);
    testing_support::TestRuntime rt;
    sdk::CloudServiceManager::Instance().Initialize(false);
    rt.Frames(1);
    sdk::BuiltinAnalytics::LogBannerClick();
    sdk::MMPManager::Instance().LogMediationRevenue("net", "unit", "home", 0.5);
    std::ifstream in(dir + "/analytics.jsonl");
    std::vector<std::string> kinds;
    // Each line must be a complete JSON object with a "kind": parse throws on a broken line and
    // fails the test.
    for (std::string line; std::getline(in, line);) kinds.push_back(nlohmann::json::parse(line)["kind"]);
    // The banner click has a token, so it writes an analytics line and then an attribution line.
    // LogMediationRevenue adds only the revenue line, with no analytics event beside it.
    EXPECT_EQ(kinds, (std::vector<std::string>{"analytics", "attribution", "attribution_revenue"}));
    // Services and preferences are let go before their folder is deleted.
    sdk::HarbitonSDK::ResetState();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
