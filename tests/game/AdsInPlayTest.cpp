#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

// The ads as a player meets them in the running game, through `webline sim` traces.

namespace {

using nlohmann::json;

std::string Rooms(const std::string& room) {
    return std::string(WEBLINE_SOURCE_DIR) + "/tests/scenes/" + room;
}

struct Trace {
    std::vector<json> lines;
    std::string output;

    std::vector<const json*> All(const std::string& kind, const std::string& name = "") const {
        std::vector<const json*> out;
        for (const json& l : lines)
            if (l.value("kind", "") == kind && (name.empty() || l.value("name", "") == name))
                out.push_back(&l);
        return out;
    }
    const json* First(const std::string& kind, const std::string& name = "") const {
        auto all = All(kind, name);
        return all.empty() ? nullptr : all.front();
    }
    double T(const std::string& kind, const std::string& name) const {
        const json* l = First(kind, name);
        return l ? (*l)["t"].get<double>() : -1;
    }
    // Lines of a kind whose text mentions `word` (warnings name the tap they refused).
    int Logs(const std::string& word) const {
        int n = 0;
        for (const json* l : All("log"))
            if ((*l)["text"].get<std::string>().find(word) != std::string::npos) ++n;
        return n;
    }
};

// One run of the game; `second` first runs a short first launch on the same store, so the run is
// the app's second open (the first-open delay of interstitials no longer applies).
class AdsInPlay : public testing::Test {
  protected:
    Trace Run(const std::vector<std::string>& script, double seconds, const std::vector<std::string>& sets,
              const std::string& level = "", bool second = false, const std::string& env = "") {
        const std::string data = dir.File(dataName);
        if (second) {
            auto first = testing_support::RunWebline("sim --data-dir " + data + " --seconds 1", env);
            EXPECT_EQ(first.status, 0) << first.output;
        }
        std::string text;
        for (const std::string& s : script) text += s + "\n";
        testing_support::WriteFile(dir.File("script.jsonl"), text);
        std::string args = "sim --data-dir " + data + " --seconds " + std::to_string(seconds) + " --script " +
                           dir.File("script.jsonl") + " --trace " + dir.File("trace.jsonl");
        if (!level.empty()) args += " --level " + level;
        for (const std::string& s : sets) args += " --set " + s;
        auto run = testing_support::RunWebline(args, env);
        EXPECT_EQ(run.status, 0) << run.output;
        Trace t;
        t.output = run.output;
        std::istringstream in(testing_support::ReadFile(dir.File("trace.jsonl")));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) t.lines.push_back(json::parse(line));
        return t;
    }
    std::string Prefs() {
        return testing_support::RunWebline("prefs --data-dir " + dir.File(dataName)).output;
    }
    testing_support::TempDir dir;
    std::string dataName = "data";
};

// A local port that refuses every connection: bound, never listened on.
struct RefusedPort {
    int fd = -1, port = 0;
    RefusedPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~RefusedPort() { close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

}  // namespace

TEST_F(AdsInPlay, InterstitialBeforeLevelFourTakesEveryTouchAndPlayStartsOnTheSameFrame) {
    const Trace t =
        Run({R"({"t":8.0,"tap":"HomeCanvas/Play"})", R"({"t":8.3,"tap":"HomeCanvas/Play"})",
             R"({"t":10.0,"tap":"HomeCanvas/Play"})", R"({"t":10.5,"pointer":"down","x":0.5,"y":0.5})",
             R"({"t":10.7,"pointer":"up","x":0.7,"y":0.8})"},
            16, {"CountTutorialFinish=3", "关卡=4"}, "", true);
    EXPECT_EQ(t.All("analytics", "will_show_interstitial").size(), 1u);
    EXPECT_EQ(t.All("analytics", "inter_show_success").size(), 1u);
    // Tap at 8.0, 0.7 s ad break, a 5 s ad: play starts on the frame it always has.
    EXPECT_DOUBLE_EQ(t.T("analytics", "level_start"), 13.95);
    EXPECT_EQ(t.All("analytics", "level_start").size(), 1u);
    EXPECT_EQ(t.All("analytics", "button_click").size(), 1u) << "the later taps reached no button";
    EXPECT_EQ(t.Logs("is covered"), 2) << t.output;
    const auto huds = t.All("screen", "GameCanvas");
    ASSERT_FALSE(huds.empty());
    EXPECT_DOUBLE_EQ((*huds.front())["t"].get<double>(), 13.95) << "no HUD under the ad";
    EXPECT_EQ(std::count_if(huds.begin(), huds.end(), [](const json* l) { return (*l)["action"] == "show"; }),
              1);
}

// The gunner's first bullet kills the hero (10 health below level 31) and the revive video starts.
// "No thanks" tapped during the video is covered by it, so the player cannot leave under the video
// (a screen left some other way drops the video's result: GameAdPlacementTest); the video's end
// revives the hero into one HUD, with nothing of the home screen or the lose popup.
TEST_F(AdsInPlay, NoThanksDuringTheReviveVideoIsCoveredAndTheVideoEndRevivesOnce) {
    const std::string level = Rooms("enemy_gun") + "/level.json";
    const Trace t =
        Run({R"({"t":4.0,"tap":"HomeCanvas/Play"})", R"({"t":9.0,"tap":"PopupFail/Revive"})",
             R"({"t":10.0,"tap":"PopupFail/NoThanks"})", R"({"t":12.0,"tap":"PopupFail/NoThanks"})"},
            25, {"CountTutorialFinish=3", "关卡=5"}, level);  // before the gunner shoots again
    const double shown = t.T("analytics", "rewarded_show_success");
    ASSERT_GT(shown, 9.0) << t.output;
    EXPECT_EQ(t.Logs("PopupFail/NoThanks"), 2) << "both taps met the video";
    const double revived = t.T("event", "PlayerRevive");
    EXPECT_GT(revived, shown + 14.9) << "revived when the 15 s video ended";
    for (const json* l : t.All("event", "EndGame")) EXPECT_LT((*l)["t"].get<double>(), shown) << l->dump();
    int huds = 0;
    for (const json& l : t.lines) {
        if (l["t"].get<double>() < shown || l["kind"] != "screen") continue;
        EXPECT_NE(l["name"], "HomeCanvas") << l.dump();
        EXPECT_NE(l["name"], "PopupLose") << l.dump();
        if (l["name"] == "GameCanvas" && l["action"] == "show") ++huds;
    }
    EXPECT_EQ(huds, 1);
}

TEST_F(AdsInPlay, TwoShopVideoTapsRunOneVideoAndPayOnce) {
    const Trace t = Run({R"({"t":4.0,"tap":"HomeCanvas/Skin"})", R"({"t":5.0,"tap":"SkinCanvas/RandomAd"})",
                         R"({"t":5.6,"tap":"SkinCanvas/RandomAd"})"},
                        24, {"CountTutorialFinish=3", "关卡=30"});  // skins left to win at random
    EXPECT_EQ(t.All("analytics", "rewarded_show_success").size(), 1u) << t.output;
    EXPECT_EQ(t.Logs("SkinCanvas/RandomAd"), 1) << "the second tap met the video";
}

TEST_F(AdsInPlay, OfflineRewardedRequestShowsTheNoticesAndNoVideo) {
    RefusedPort refused;
    const std::string settings = dir.File("sdk.json");
    testing_support::WriteFile(settings, "{\"version\":1,\"remoteConfigUrl\":\"" + refused.Url() +
                                             "/config\",\"runtimeUrlAndroid\":\"" + refused.Url() +
                                             "/v1/runtime-ids\",\"runtimeCodeAndroid\":\"code\"}");
    const std::string env = "WEBLINE_REACHABILITY_URL=" + refused.Url() +
                            " WEBLINE_WORLD_TIME_URL=" + refused.Url() +
                            "/time WEBLINE_SDK_SETTINGS=" + settings;
    // A second launch (the first one gives two charges) with none left; offline, no app-open ad loads.
    const Trace t = Run({R"({"t":4.0,"tap":"HomeCanvas/Play"})", R"({"t":5.0,"tap":"GameCanvas/Booster"})"},
                        7, {"CountTutorialFinish=3", "关卡=5", "CountAppOpen=1", "TotalBoosterSpeed=0"},
                        Rooms("shot_booster") + "/level.json", false, env);
    const json* will = t.First("analytics", "will_show_rewarded");
    ASSERT_NE(will, nullptr) << t.output;
    EXPECT_EQ((*will)["params"][3], json::parse(R"(["has_internet","False"])"));
    // (Offline, the interstitial that could not be shown before play opened the no-network popup too.)
    auto shownAfter = [&](const std::string& name) {
        for (const json* l : t.All("screen", name))
            if ((*l)["action"] == "show" && (*l)["t"].get<double>() > 5.0) return true;
        return false;
    };
    EXPECT_TRUE(shownAfter("PopupText"));
    EXPECT_TRUE(shownAfter("PopupNoInternet"));
    EXPECT_TRUE(t.All("analytics", "rewarded_show_success").empty());
    EXPECT_EQ(t.Logs("world time"), 1) << "offline start: one warning";
    // (Written while the game starts, before the trace is open: the console has it.)
    size_t idsWarnings = 0;
    for (size_t at = t.output.find("runtime ad ids not loaded"); at != std::string::npos;
         at = t.output.find("runtime ad ids not loaded", at + 1))
        ++idsWarnings;
    EXPECT_EQ(idsWarnings, 1u) << "offline start: one warning\n" << t.output;
    EXPECT_EQ(Prefs().find("hbt_DynamicIds"), std::string::npos) << "nothing stored";
    for (const json* l : t.All("log")) EXPECT_NE((*l)["level"], "error") << l->dump();
}

// The home screen's promotion slot opens the maker's promoted app as a full-screen video ad: it
// takes every touch (the PLAY tap under it is covered), no other full-screen ad comes with it (the
// app-open ad a long absence would offer is skipped), its button opens the store link, and once
// closed the home screen plays on.
TEST_F(AdsInPlay, HomePromotionSlotOpensTheVideoAdAloneAndClosable) {
    const Trace t =
        Run({R"({"t":8.5,"tap":"HomeCanvas/MoreGames"})", R"({"t":9.5,"tap":"HomeCanvas/Play"})",
             R"({"t":10.0,"app":"pause"})", R"({"t":44.0,"app":"resume"})",
             R"({"t":45.0,"tap":"CrossPromoCanvas/CrossPromo/Cta"})",
             R"({"t":46.0,"tap":"CrossPromoCanvas/Close"})", R"({"t":47.0,"tap":"HomeCanvas/Play"})"},
            49, {"CountTutorialFinish=3"}, "", true);
    std::vector<std::string> ads;
    for (const json* l : t.All("ad"))
        if ((*l)["t"].get<double>() > 8.0 && (*l)["format"] != "banner")
            ads.push_back((*l)["action"].get<std::string>() + " " + (*l)["format"].get<std::string>());
    EXPECT_EQ(ads, (std::vector<std::string>{"show cross_promotion", "close cross_promotion"})) << t.output;
    EXPECT_EQ(t.Logs("HomeCanvas/Play"), 1) << "the tap under the video is covered";
    EXPECT_TRUE(t.All("analytics", "will_show_aoa").size() <= 1u);
    for (const json* l : t.All("analytics", "will_show_aoa")) EXPECT_LT((*l)["t"].get<double>(), 8.5);
    const auto urls = t.All("url");
    ASSERT_EQ(urls.size(), 1u) << t.output;
    EXPECT_NE((*urls[0])["url"].get<std::string>().find("adgroup=1%3Bcom.webline.game%3Bhome"),
              std::string::npos);
    EXPECT_GT(t.T("analytics", "level_start"), 47.0) << "play starts once the video is closed";
}

TEST_F(AdsInPlay, ResumeAfterALongAbsenceOffersTheAppOpenAd) {
    struct Case {
        double away;
        size_t shows;
    } cases[] = {{31, 1}, {5, 0}};
    for (const Case& c : cases) {
        dataName = "data" + std::to_string(static_cast<int>(c.away));
        const std::string pause = "{\"t\":9.0,\"app\":\"pause\"}";
        const std::string resume = "{\"t\":" + std::to_string(9.0 + c.away) + ",\"app\":\"resume\"}";
        const Trace t = Run({pause, resume}, 9.0 + c.away + 2, {"CountTutorialFinish=3"});
        size_t resumeShows = 0;
        for (const json* l : t.All("analytics", "will_show_aoa"))
            if ((*l)["t"].get<double>() > 9.0) ++resumeShows;
        EXPECT_EQ(resumeShows, c.shows) << c.away << " s away\n" << t.output;
    }
}

TEST_F(AdsInPlay, FiveStarsOpenTheStorePageFewerDoNot) {
    for (int stars : {5, 3}) {
        dataName = "data" + std::to_string(stars);
        const std::string star = "{\"t\":9.5,\"tap\":\"PopupRate/Star" + std::to_string(stars) + "\"}";
        const Trace t = Run(
            {R"({"t":4.0,"tap":"HomeCanvas/Play"})", R"({"t":5.0,"pointer":"down","x":0.5,"y":0.5})",
             R"({"t":5.1,"pointer":"move","x":0.8,"y":0.5})", R"({"t":5.3,"pointer":"up","x":0.8,"y":0.5})",
             R"({"t":8.5,"tap":"PopupWin/NoThanks"})", star, R"({"t":10.0,"tap":"PopupRate/Submit"})"},
            12, {"CountTutorialFinish=3", "关卡=3"}, Rooms("sword_kill") + "/level.json");
        ASSERT_GT(t.T("screen", "PopupRate"), 0) << t.output;
        const auto urls = t.All("url");
        if (stars == 5) {
            ASSERT_EQ(urls.size(), 1u) << t.output;
            EXPECT_EQ((*urls[0])["url"], "market://details?id=com.webline.game");
        } else {
            EXPECT_TRUE(urls.empty());
        }
    }
}

TEST_F(AdsInPlay, BoosterSpendsItsChargesThenOffersTwoForAVideo) {
    // Charges 2 → 1 → 0 (20 s of cooldown between uses), then the empty button offers "+2".
    const Trace t =
        Run({R"({"t":4.0,"tap":"HomeCanvas/Play"})", R"({"t":4.6,"tap":"GameCanvas/Booster"})",
             R"({"t":5.0,"tap":"GameCanvas/Booster"})", R"({"t":25.0,"tap":"GameCanvas/Booster"})",
             R"({"t":46.0,"tap":"GameCanvas/Booster"})"},
            64, {"CountTutorialFinish=3", "关卡=5", "TotalBoosterSpeed=2"},
            Rooms("shot_booster") + "/level.json");
    std::vector<double> uses;
    for (const json* l : t.All("event", "UseBoosterSpeed"))
        if ((*l)["param"] == true) uses.push_back((*l)["t"].get<double>());
    ASSERT_EQ(uses.size(), 2u) << "the tap during the cooldown spends nothing\n" << t.output;
    const json* offer = t.First("analytics", "will_show_rewarded");
    ASSERT_NE(offer, nullptr);
    EXPECT_GT((*offer)["t"].get<double>(), 46.0);
    EXPECT_EQ((*offer)["params"][2], json::parse(R"(["placement","booster"])"));
    EXPECT_NE(Prefs().find("\"TotalBoosterSpeed\":2"), std::string::npos) << "0 + 2 for the watched video";
}
