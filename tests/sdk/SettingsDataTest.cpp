/*
 * Covers the stored SDK data, the ad id settings and the start-up download that joins them.
 * Authored ids come from a settings file, downloaded ids are laid over them by ParseAdSettings,
 * and the reply is cached in HBTData scrambled with the runtime code. The launch tests prepare
 * settings, stored data and observers first and then add the HarbitonSDK component, because that
 * step starts the launch logic. The fixture's fixed clock lets them compare timestamps exactly.
 */
#include <nlohmann/json.hpp>

#include "LocalServer.h"
#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/config/HarbitonAppSettingUtils.h"
#include "sdk/config/HarbitonAppSettings.h"

using namespace sdktest;
using sdk::HarbitonAppSettings;
using sdk::HarbitonAppSettingUtils;
using sdk::HBTData;

namespace {

constexpr const char* RUNTIME_JSON =
    R"({"admob":{"appOpen":"dyn-aoa","banner":"","interstitial":"dyn-inter","rewarded":"dyn-rew",)"
    R"("rewardedInterstitial":"","mrec":"dyn-mrec","nativeOverlay":"",)"
    R"("nativeAd":{"home":"dyn-native-home"},"immersiveAd":{}},"yandex":{"appOpen":"third-aoa"}})";

class SettingsDataTest : public SdkTest {
  protected:
    // Returns the loader's shared object by reference, so fields a test sets here are the ones the
    // SDK reads at launch.
    HarbitonAppSettings& Settings() { return sdk::HarbitonAppSettingsLoader::AppSettings(); }
    std::string WriteSettings(const std::string& json) {
        const std::string path = dir + "/settings.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is used.
        std::ofstream(path) << json;
        return path;
    }
};

}  // namespace

TEST_F(SettingsDataTest, StoredKeysUseTheSdkPrefixAndDefaults) {
    EXPECT_TRUE(HBTData::EligibleToShowAds());
    EXPECT_FALSE(HBTData::PopupConsentShowed());
    EXPECT_EQ(HBTData::FirstOpenDate(), HBTData::MIN_DATE_TIME);
    EXPECT_EQ(HBTData::LastSuccessLoadDynamicID(), HBTData::MIN_DATE_TIME);

    HBTData::SetEligibleToShowAds(false);
    HBTData::SetPopupConsentShowed(true);
    HBTData::SetFirstOpenDate(1'700'000'000);
    HBTData::SetIsUserDeniedNotificationPermission(true);
    HBTData::SetLastSuccessLoadDynamicID(1'700'000'123);
    HBTData::SetRuntimeDynamicIDs("abc");
    std::map<std::string, std::string> stored;
    // Reading the whole store, not single keys, lets the loop below catch an entry written without
    // the prefix.
    engine::PlayerPrefs::ForEach(
        [&](const std::string& k, engine::PlayerPrefs::Type, const std::string& v) { stored[k] = v; });
    EXPECT_EQ(stored["hbt_eligible_to_show_ads"], "0");
    EXPECT_EQ(stored["hbt_consent_popup_showed"], "1");
    EXPECT_EQ(stored["hbt_first_open_date"], "1700000000");
    EXPECT_EQ(stored["hbt_is_user_denied_notification_permission"], "1");
    EXPECT_EQ(stored["hbt_DynamicIds"], "abc");
    for (const auto& [k, v] : stored) EXPECT_EQ(k.rfind("hbt_", 0), 0u) << k;
    EXPECT_EQ(HBTData::LastSuccessLoadDynamicID(), 1'700'000'123);
    EXPECT_EQ(HBTData::FirstOpenDate(), 1'700'000'000);
}

TEST_F(SettingsDataTest, UnreadableStoredDatesReadAsNever) {
    // "12abc" and the last text begin with digits, so a parser that stops at the first bad
    // character would wrongly accept them as 12 or 2026.
    for (const char* text : {"", "yesterday", "12abc", "2026-13-45 99:99:99x"}) {
        engine::PlayerPrefs::SetString(HBTData::KEY_FIRST_OPEN_DATE, text);
        engine::PlayerPrefs::SetString(HBTData::KEY_LAST_SUCCESS_LOAD_DYNAMIC_ID, text);
        EXPECT_EQ(HBTData::FirstOpenDate(), HBTData::MIN_DATE_TIME) << text;
        EXPECT_EQ(HBTData::LastSuccessLoadDynamicID(), HBTData::MIN_DATE_TIME) << text;
    }
    engine::PlayerPrefs::SetInt(HBTData::KEY_CONSENT_POPUP_SHOWED, 2);
    EXPECT_FALSE(HBTData::PopupConsentShowed()) << "only 1 reads as true";
}

TEST_F(SettingsDataTest, XorTwiceRestoresTheText) {
    // The cases include multi-byte text and a code that matches a character of the text: 'a' XOR
    // 'a' is 0, and that zero must not end the string early.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"admob\":{\"banner\":\"unit-1\"}}", "k3y"},
        {"关卡 12 — ünïcode", "码"},
        {"abc", "a"},  // XOR to zero characters
        {"", "code"},
    };
    for (const auto& [text, code] : cases) {
        const std::string once = HarbitonAppSettingUtils::XorEncodeString(text, code);
        if (!text.empty()) {
            EXPECT_NE(once, text);
        }
        EXPECT_EQ(HarbitonAppSettingUtils::XorEncodeString(once, code), text);
        std::string back;
        ASSERT_TRUE(
            HarbitonAppSettingUtils::Unscramble(HarbitonAppSettingUtils::Scramble(text, code), code, back));
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(HarbitonAppSettingUtils::Base64Encode("Ma"), "TWE=");
    std::string bytes;
    EXPECT_FALSE(HarbitonAppSettingUtils::Base64Decode("not base64!", bytes));
}

TEST_F(SettingsDataTest, DynamicIdsOverrideAuthoredOnesUnlessEmpty) {
    sdk::HarbitonAppSettingsLoader::LoadFrom(WriteSettings(
        R"({"backup":{"appOpen":"aoa","banner":"banner","interstitial":"inter","native":{"home":"native-home"}},
            "primary":{"interstitial":"med-inter"}})"));
    // The runtime ids go over the authored ones loaded above: "inter" gives way to "dyn-inter",
    // while "med-inter" stays because the runtime JSON has no entry for it.
    ASSERT_TRUE(Settings().ParseAdSettings(RUNTIME_JSON));
    EXPECT_EQ(Settings().AppOpenId(), "dyn-aoa");
    EXPECT_EQ(Settings().BannerId(), "banner") << "an empty dynamic id falls back";
    EXPECT_EQ(Settings().InterstitialId(), "dyn-inter");
    EXPECT_EQ(Settings().ThirdSourceAppOpenId(), "third-aoa");
    EXPECT_EQ(Settings().NativeId("HOME"), "dyn-native-home") << "placements are looked up in lower case";
    EXPECT_EQ(Settings().primaryInterstitialId, "med-inter");

    EXPECT_FALSE(Settings().ParseAdSettings("{not json"));
    EXPECT_EQ(Settings().AppOpenId(), "dyn-aoa") << "a bad reply keeps the ids in force";
}

TEST_F(SettingsDataTest, MalformedSettingsFileNamesTheField) {
    std::vector<std::string> errors;
    // Both fields have the wrong type, a number and an array. Two errors are expected, so loading
    // has to go on after the first bad field.
    const std::string path = WriteSettings(R"({"androidAppSecret": 42, "primary": []})");
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Error && m.find(path) != std::string_view::npos) errors.emplace_back(m);
    });
    HarbitonAppSettings s;
    EXPECT_FALSE(s.LoadFromFile(path));
    // The sink refers to local variables, so it is removed before ASSERT_EQ, which can leave the
    // function early.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
    EXPECT_NE(errors[0].find("androidAppSecret"), std::string::npos);
    EXPECT_NE(errors[1].find("primary"), std::string::npos);
    // The path holds the process id, which may itself contain "42".
    const std::string afterPath = errors[0].substr(errors[0].find(path) + path.size());
    EXPECT_EQ(afterPath.find("42"), std::string::npos) << "a secret's value is never logged";
}

TEST_F(SettingsDataTest, ShippedSettingsFileLoads) {
    HarbitonAppSettings s;
    // LoadFromFile returns false on a field of the wrong type, as the test above shows, so this
    // catches such a mistake in the real content file.
    EXPECT_TRUE(s.LoadFromFile(std::string(WEBLINE_CONTENT_DIR) + "/settings/HarbitonAppSettings.json"));
}

TEST_F(SettingsDataTest, FirstLaunchDownloadsIdsAndCachesThemScrambled) {
    LocalServer server;
    server.server.Get("/runtime", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(RUNTIME_JSON, "application/json");
    });
    server.Start();
    Settings().runtimeUrlAndroid = server.Url("/runtime");
    Settings().runtimeCodeAndroid = "s3cr";
    std::vector<std::string> events;
    // Observers and service are set up before the SDK starts, so that the event sent after the
    // download is not missed. Each entry joins the event name to its first parameter, which
    // std::get requires to be a string.
    sdk::CloudServiceManager::Instance().AddSentObservers(
        [&](const std::string& n, const sdk::AnalyticsParams& p) {
            events.push_back(n + ":" + std::get<std::string>(p.at(0).value));
        },
        nullptr);
    sdk::CloudServiceManager::Instance().SetService(
        std::make_unique<sdk::LocalAnalyticsService>(dir + "/a.jsonl"));
    sdk::CloudServiceManager::Instance().Initialize(false);

    // Adding the component runs the first-open logic at once, but the download takes frames, so
    // the loaded flag is still false just below.
    engine::GameObject::Create("sdk")->AddComponent<sdk::HarbitonSDK>();
    EXPECT_TRUE(HBTData::IsFirstOpen());
    EXPECT_EQ(HBTData::FirstOpenDate(), sdk::SdkClock::NowUnixSeconds());
    EXPECT_FALSE(sdk::HarbitonSDK::IsRuntimeApiLoaded());
    ASSERT_TRUE(PumpUntil([] { return sdk::HarbitonSDK::IsRuntimeApiLoaded(); }));
    EXPECT_EQ(Settings().InterstitialId(), "dyn-inter");
    EXPECT_EQ(HBTData::LastSuccessLoadDynamicID(), sdk::SdkClock::NowUnixSeconds());
    const std::string cached = HBTData::RuntimeDynamicIDs();
    EXPECT_EQ(cached.find("dyn-inter"), std::string::npos) << "not stored as plain text";
    std::string json;
    // Unscrambling with the runtime code must return the reply text exactly, not just equivalent
    // JSON.
    ASSERT_TRUE(HarbitonAppSettingUtils::Unscramble(cached, "s3cr", json));
    EXPECT_EQ(json, RUNTIME_JSON);
    EXPECT_EQ(events, (std::vector<std::string>{"load_dynamic_id_finished:True"}));
}

TEST_F(SettingsDataTest, LaunchWithinTheHourUsesTheCacheWithoutDownloading) {
    LocalServer server;
    server.server.Get("/runtime", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    Settings().runtimeUrlAndroid = server.Url("/runtime");
    Settings().runtimeCodeAndroid = "s3cr";
    // A first open 7200 s ago makes this a later launch. The last download, 1800 s ago, is half an
    // hour old and inside the one-hour limit, so the cache counts as fresh.
    HBTData::SetFirstOpenDate(sdk::SdkClock::NowUnixSeconds() - 7200);
    HBTData::SetRuntimeDynamicIDs(HarbitonAppSettingUtils::Scramble(RUNTIME_JSON, "s3cr"));
    HBTData::SetLastSuccessLoadDynamicID(sdk::SdkClock::NowUnixSeconds() - 1800);

    engine::GameObject::Create("sdk")->AddComponent<sdk::HarbitonSDK>();
    // True before any frame has run: the cached ids are applied while the component is added.
    EXPECT_TRUE(sdk::HarbitonSDK::IsRuntimeApiLoaded());
    EXPECT_FALSE(HBTData::IsFirstOpen());
    EXPECT_EQ(Settings().AppOpenId(), "dyn-aoa");
    rt.Frames(5);
    EXPECT_EQ(server.Count("/runtime"), 0u);
}

TEST_F(SettingsDataTest, FailedDownloadKeepsTheIdsAndReportsFalse) {
    LocalServer server;
    server.server.Get("/runtime", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Start();
    Settings().runtimeUrlAndroid = server.Url("/runtime");
    Settings().runtimeCodeAndroid = "s3cr";
    Settings().backupInterstitialId = "authored";
    std::vector<std::string> events;
    sdk::CloudServiceManager::Instance().AddSentObservers(
        [&](const std::string& n, const sdk::AnalyticsParams& p) {
            events.push_back(n + ":" + std::get<std::string>(p.at(0).value));
        },
        nullptr);
    sdk::CloudServiceManager::Instance().SetService(
        std::make_unique<sdk::LocalAnalyticsService>(dir + "/a.jsonl"));
    sdk::CloudServiceManager::Instance().Initialize(false);
    engine::GameObject::Create("sdk")->AddComponent<sdk::HarbitonSDK>();
    // The loaded flag means that the attempt is over, not that it worked: it turns true after a
    // 500 reply too.
    ASSERT_TRUE(PumpUntil([] { return sdk::HarbitonSDK::IsRuntimeApiLoaded(); }));
    EXPECT_EQ(Settings().InterstitialId(), "authored");
    // The stamp stays at its default, so a failed attempt is not recorded as a load.
    EXPECT_EQ(HBTData::LastSuccessLoadDynamicID(), HBTData::MIN_DATE_TIME);
    EXPECT_EQ(events, (std::vector<std::string>{"load_dynamic_id_finished:False"}));
}
