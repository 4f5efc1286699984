#include <filesystem>
#include <nlohmann/json.hpp>

#include "LocalServer.h"
#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/adapters/LocalAttributionService.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/crosspromotion/HBTVideoAdController.h"
#include "sdk/crosspromotion/JsonHelper.h"
#include "sdk/crosspromotion/PromoVideoCache.h"
#include "sdk/network/RestClient.h"

using namespace sdktest;
using sdk::CrossPromotionAdManager;
using sdk::HBTAd;

namespace {

constexpr const char* ADS =
    R"([{"id":7,"title":"Rope Run","videoUrl":"https://cdn.example/7.mp4","trackingUrl":"https://t.example/c?id=7",)"
    R"("packageBundle":"com.maker.roperun","ctaTexts":["Play now"]}])";

class CrossPromotionTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        sdk::HarbitonAppSettingsLoader::AppSettings().AndroidAppSecret = "app-secret";
        sdk::MMPManager::Instance().SetService(
            std::make_unique<sdk::LocalAttributionService>(dir + "/a.jsonl"));
        server.server.Get("/v1/cross-promotion/ads", [this](const httplib::Request&, httplib::Response& res) {
            if (serverDown) {
                res.status = 503;
                return;
            }
            res.set_content(adsBody.empty() ? std::string(ADS) : adsBody, "application/json");
        });
        server.server.Get(
            R"(/v1/cross-promotion/video/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                if (req.matches[1] == "9") {  // larger than the cache takes
                    res.set_content(std::string(sdk::PromoVideoCache::MAX_BYTES + 1, 'x'), "video/webm");
                    return;
                }
                res.set_content(ReadFile(WEBLINE_CONTENT_DIR "/promo/sample.webm"), "video/webm");
            });
        server.server.Post("/v1/cross-promotion/data",
                           [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Start();
    }
    CrossPromotionAdManager& Manager() {
        CrossPromotionAdManager& m = CrossPromotionAdManager::Instance();
        m.SetHost(server.Url());
        m.Seed(3);
        return m;
    }
    // The list with one ad whose video is at `videoUrl`.
    void ListWithVideo(const std::string& videoUrl) {
        adsBody = std::string(ADS);
        adsBody.replace(adsBody.find("https://cdn.example/7.mp4"), 25, videoUrl);
    }
    LocalServer server;
    std::atomic<bool> serverDown{false};
    std::string adsBody;
};

}  // namespace

TEST_F(CrossPromotionTest, ListIsFetchedWithIdentityHeadersAndCached) {
    std::vector<int> got;
    Manager().RequestAd([&](const HBTAd& ad) { got.push_back(ad.id); });
    Manager().RequestAd([&](const HBTAd& ad) { got.push_back(ad.id); });
    EXPECT_EQ(Manager().PendingCount(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<int>{7, 7}));
    EXPECT_EQ(server.Count("/v1/cross-promotion/ads"), 1u) << "one load serves every waiting request";
    const auto req = server.Requests().at(0);
    EXPECT_EQ(req.headers.find("p")->second, "1");
    EXPECT_EQ(req.headers.find("pn")->second, engine::Application::identifier());
    EXPECT_EQ(req.headers.find("secret")->second, "app-secret");
    EXPECT_EQ(ReadFile(dir + "/cross_promotion_ads.json"), ADS);

    Manager().RequestAd([&](const HBTAd& ad) { got.push_back(ad.id); });
    EXPECT_EQ(got.size(), 3u) << "loaded ads are handed out at once";
}

TEST_F(CrossPromotionTest, UnreachableServiceFallsBackToTheCache) {
    serverDown = true;
    int got = 0;
    Manager().RequestAd([&](const HBTAd&) { ++got; });
    ASSERT_TRUE(PumpUntil([&] { return !Manager().IsLoading(); }));
    EXPECT_EQ(got, 0) << "no cache: the request stays pending";
    EXPECT_EQ(Manager().PendingCount(), 1u);

    CrossPromotionAdManager::Shutdown();
    std::ofstream(dir + "/cross_promotion_ads.json") << ADS;
    std::string title;
    Manager().RequestAd([&](const HBTAd& ad) { title = ad.title; });
    ASSERT_TRUE(PumpUntil([&] { return !title.empty(); }));
    EXPECT_EQ(title, "Rope Run");
}

TEST_F(CrossPromotionTest, ImpressionAndClickReportsAndTrackingAddress) {
    Manager();
    auto* go = engine::GameObject::Create("promo");
    auto* video = go->AddComponent<sdk::HBTVideoAdController>();
    video->placement_ = "home screen";
    ASSERT_TRUE(
        PumpUntil([&] { return video->Ad().has_value() && server.Count("/v1/cross-promotion/data") == 1; }));
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(video->Title(), "Rope Run");
    EXPECT_EQ(video->Cta(), "Play now");
    video->OnCtaClick();
    ASSERT_TRUE(PumpUntil([&] { return server.Count("/v1/cross-promotion/data") == 2; }));

    std::vector<nlohmann::json> reports;
    for (auto& r : server.Requests())
        if (r.path == "/v1/cross-promotion/data") reports.push_back(nlohmann::json::parse(r.body));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["type"], "impression");
    EXPECT_EQ(reports[1]["type"], "click");
    EXPECT_EQ(reports[1]["adId"], 7);
    EXPECT_EQ(reports[1]["placement"], "home screen");
    EXPECT_EQ(reports[1]["appVersion"], engine::Application::version());
    EXPECT_FALSE(reports[1]["advertisingId"].get<std::string>().empty());
    EXPECT_NE(server.Requests().back().body.find(R"({"adId":7,"type":"click","advertisingId":)"),
              std::string::npos);

    const std::string expected =
        "https://t.example/c?id=7&adgroup=7%3B" + engine::Application::identifier() + "%3Bhome%20screen";
    EXPECT_EQ(CrossPromotionAdManager::Instance().GetContextTrackingUrl(*video->Ad(), "home screen"),
              expected);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), expected);
}

TEST_F(CrossPromotionTest, VideoIsDownloadedOnceFromTheServiceAndPlaysUnderTitleAndButton) {
    const std::string url = server.Url() + "/v1/cross-promotion/video/7";
    ListWithVideo(url);
    Manager();
    auto* first = engine::GameObject::Create("promo")->AddComponent<sdk::HBTVideoAdController>();
    ASSERT_TRUE(PumpUntil([&] { return first->Player().FramesShown() >= 3; }));
    EXPECT_EQ(first->VideoFile(), sdk::PromoVideoCache::PathFor(url));
    EXPECT_EQ(ReadFile(first->VideoFile()), ReadFile(WEBLINE_CONTENT_DIR "/promo/sample.webm"));
    EXPECT_EQ(first->txtTitleView->text, "Rope Run");
    EXPECT_EQ(first->txtCtaView->text, "Play now");
    EXPECT_EQ(first->Player().Width(), sdk::HBTVideoAdController::VIDEO_WIDTH);

    engine::Destroy(first->gameObject());
    auto* second = engine::GameObject::Create("promo2")->AddComponent<sdk::HBTVideoAdController>();
    ASSERT_TRUE(PumpUntil([&] { return second->Player().FramesShown() >= 3; }));
    EXPECT_EQ(server.Count("/v1/cross-promotion/video/7"), 1u) << "the second view plays the stored file";

    ASSERT_TRUE(second->ctaButton->Click());
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(),
              "https://t.example/c?id=7&adgroup=7%3B" + engine::Application::identifier() + "%3Bdefault");
}

TEST_F(CrossPromotionTest, AVideoThatCannotBeHadPlaysTheShippedSample) {
    struct Case {
        std::string url;
        const char* path;  // on the test server, "" when the address is not ours
    };
    const std::string host = server.Url();
    const Case cases[] = {
        {"https://cdn.example/7.mp4", ""},
        {host + ".evil.example/v1/cross-promotion/video/7", ""},
        {host + "/v1/cross-promotion/video/9", "/v1/cross-promotion/video/9"},  // over the size cap
        {host + "/v1/nothing-here", "/v1/nothing-here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CrossPromotionAdManager::Shutdown();
        ListWithVideo(c.url);
        Manager();
        const size_t before = *c.path ? server.Count(c.path) : 0;
        auto* view = engine::GameObject::Create("promo")->AddComponent<sdk::HBTVideoAdController>();
        ASSERT_TRUE(PumpUntil([&] { return view->Player().FramesShown() >= 1; }))
            << view->Ad().has_value() << " " << view->VideoFile() << " "
            << static_cast<int>(view->Player().state());
        EXPECT_EQ(view->VideoFile(),
                  engine::Resources::ContentPath(sdk::HBTVideoAdController::CONTENT_VIDEO));
        if (*c.path) {
            EXPECT_EQ(server.Count(c.path), before + 1);
        }
        EXPECT_FALSE(std::filesystem::exists(sdk::PromoVideoCache::PathFor(c.url)));
        engine::Destroy(view->gameObject());
        rt.Frames(1);  // gone before the next manager hands out request ids again
    }
}

TEST(PromoVideoCacheHost, OnlyTheServicesOwnHostPasses) {
    const std::string host = "http://127.0.0.1:8080";
    EXPECT_TRUE(sdk::PromoVideoCache::IsOnHost(host + "/v1/cross-promotion/video/1", host));
    for (const std::string bad :
         {"http://127.0.0.1:80801/v", "http://127.0.0.1:8080@evil/v", "http://127.0.0.1:8080",
          "http://127.0.0.1:8080/", "https://127.0.0.1:8080/v", "file:///etc/passwd"})
        EXPECT_FALSE(sdk::PromoVideoCache::IsOnHost(bad, host)) << bad;
    EXPECT_FALSE(sdk::PromoVideoCache::IsOnHost("file:///x/y", "file://"));
    EXPECT_FALSE(sdk::PromoVideoCache::IsOnHost("http://a/b", ""));
}

TEST(CrossPromotionJson, ArrayRoundTripAndBadInput) {
    std::vector<HBTAd> ads;
    ASSERT_TRUE(sdk::JsonHelper::getJsonArray(ADS, ads));
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].packageBundle, "com.maker.roperun");
    const std::string text = sdk::JsonHelper::arrayToJson(ads);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
    std::vector<HBTAd> back;
    ASSERT_TRUE(sdk::JsonHelper::getJsonArray(text, back));
    EXPECT_EQ(back[0].ctaTexts, ads[0].ctaTexts);
    for (const char* bad : {"", "{}", "[1]", "[{\"id\":1}", "]}{\"x\":[", "5, \"array\": [{\"id\":7}]",
                            "[{\"id\":18446744073709551615}]"})
        EXPECT_FALSE(sdk::JsonHelper::getJsonArray(bad, ads)) << bad;
    ASSERT_TRUE(sdk::JsonHelper::getJsonArray("[{\"id\":9007199254740993}]", ads));
    EXPECT_EQ(ads.at(0).id, int64_t{9007199254740993}) << "64-bit ids are kept whole";
    ASSERT_TRUE(sdk::JsonHelper::getJsonArray(sdk::JsonHelper::arrayToJson(ads), back));
    EXPECT_EQ(back.at(0).id, int64_t{9007199254740993});
}

TEST(CrossPromotionSecret, GoesOnlyToTheMakersHostOverHttpsOrLoopback) {
    const struct {
        const char* url;
        const char* host;
        bool secret;
    } cases[] = {
        {"https://ads.maker.example/v1/cross-promotion/ads", "https://ads.maker.example", true},
        {"https://ADS.maker.example:443/v1/x", "https://ads.maker.example/", true},
        {"http://ads.maker.example/v1/x", "http://ads.maker.example", false},  // plain text on the network
        {"https://other.example/v1/x", "https://ads.maker.example", false},
        {"https://ads.maker.example.evil.example/v1/x", "https://ads.maker.example", false},
        {"https://ads.maker.example:8443/v1/x", "https://ads.maker.example", false},
        {"https://user@ads.maker.example/v1/x", "https://ads.maker.example", false},
        {"http://127.0.0.1:8080/v1/x", "http://127.0.0.1:8080", true},  // this machine: local back ends
        {"http://127.0.0.1:8081/v1/x", "http://127.0.0.1:8080", false},
        {"https://ads.maker.example/v1/x", "", false},  // no host configured
    };
    for (const auto& c : cases) EXPECT_EQ(sdk::RestClient::MaySendSecret(c.url, c.host), c.secret) << c.url;
}
