/*
 * Runs the program's sim and prefs commands as separate processes and judges them from outside, by
 * exit status, printed output, trace lines and the store left on disk. A typical case writes a
 * script or room into a temporary directory, runs sim on it, then searches the trace or reads the
 * store back with prefs. Input files must exist before the launch, and two runs share state only
 * when they are given the same data directory. Scripts, rooms and options that are refused end
 * with exit status 2 and a message that names the trouble.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

using RunResult = testing_support::WeblineRun;
RunResult Webline(const std::string& args) {
    return testing_support::RunWebline(args);
}

// Keeps the file's order, which Find relies on to return the earliest match. A line that is not
// valid JSON throws and fails the test.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(testing_support::ReadFile(path));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The result points into `lines` and is valid only as long as that vector. Passing a temporary is
// fine for a null check within the same expression, but the pointer must not be kept.
const nlohmann::json* Find(const std::vector<nlohmann::json>& lines, const std::string& kind,
                           const std::string& name) {
    // The name is read only when the kind matches, so lines of other kinds need not have one.
    for (auto& l : lines)
        if (l["kind"] == kind && l["name"] == name) return &l;
    return nullptr;
}

}  // namespace

TEST(SimRunner, FreshStoreStartsTutorialOneAndAScriptedPlayIsTracedAndStored) {
    testing_support::TempDir dir;
    const std::string script = dir.File("script.jsonl"), trace = dir.File("trace.jsonl");
    testing_support::WriteFile(script, "{\"t\":4.0,\"call\":\"PlayGame\"}\n");
    // The data directory does not exist yet, which makes this a first launch. The run lasts one
    // second beyond the scripted call at 4.0 so that its effects are traced.
    RunResult r = Webline("sim --data-dir " + dir.File("data") + " --seconds 5 --script " + script +
                          " --trace " + trace);
    ASSERT_EQ(r.status, 0) << r.output;

    auto lines = Lines(trace);
    const auto* shown = Find(lines, "screen", "TutorialCanvas");
    ASSERT_NE(shown, nullptr) << "the start decision for a fresh store opens tutorial 1";
    EXPECT_EQ((*shown)["action"], "show");
    const auto* play = Find(lines, "event", "PlayGame");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE((*play)["param"].is_null());
    // 4.0 s is exactly frame 240 at 60 Hz, so the call must run on that frame and not one later.
    EXPECT_DOUBLE_EQ((*play)["t"].get<double>(), 4.0);
    const auto* start = Find(lines, "analytics", "level_start");
    ASSERT_NE(start, nullptr);
    // The parameters are an array of pairs rather than an object, so their order is part of what
    // is compared.
    EXPECT_EQ((*start)["params"], nlohmann::json::parse(R"([["level",1],["skin","BasicSpider"]])"));
    const auto* plays = Find(lines, "property", "total_playing");
    ASSERT_NE(plays, nullptr);
    // The property carries the count as text, "1", while the store checked at the end holds the
    // number 1.
    EXPECT_EQ((*plays)["value"], "1");
    for (auto& l : lines) EXPECT_TRUE(l.contains("t") && l.contains("kind")) << l.dump();

    auto local = Lines(dir.File("data/analytics.jsonl"));
    EXPECT_NE(Find(local, "analytics", "level_start"), nullptr)
        << "the local analytics log has the same lines";

    RunResult prefs = Webline("prefs --data-dir " + dir.File("data"));
    ASSERT_EQ(prefs.status, 0) << prefs.output;
    // Parsing starts at the first brace, so text printed before the JSON does no harm. With no
    // brace at all, substr throws and the test fails.
    auto stored = nlohmann::json::parse(prefs.output.substr(prefs.output.find('{')));
    EXPECT_EQ(stored["TotalPlayTime"], 1);
}

TEST(SimRunner, BadScriptLinesAreNamed) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {R"({"t":1,"jump":"high"})", "unknown action"},
        {R"({"t":1,"call":"Explode"})", "unknown operation \"Explode\""},
        {R"({"call":"PlayGame"})", "\"t\""},
        {R"({"t":1,"pointer":"wiggle","x":0,"y":0})", "\"pointer\""},
        {"not json", "not a JSON object"},
    };
    for (auto& c : cases) {
        testing_support::TempDir dir;
        const std::string script = dir.File("s.jsonl");
        testing_support::WriteFile(script, std::string("{\"t\":0.5,\"app\":\"pause\"}\n") + c.line + "\n");
        // Five frames end at about 0.08 s, before either line is due, so the refusal must come
        // from reading the script and not from running it.
        RunResult r = Webline("sim --data-dir " + dir.File("d") + " --frames 5 --script " + script);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.output.find(script + ":2:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(SimRunner, OnlyLaterLaunchesOfferTheAppOpenAd) {
    testing_support::TempDir dir;
    // Both runs use this one directory, which is what makes the second a later launch. Their
    // traces go to separate files.
    const std::string data = dir.File("data");
    RunResult first = Webline("sim --data-dir " + data + " --seconds 4 --trace " + dir.File("t1.jsonl"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Find(Lines(dir.File("t1.jsonl")), "analytics", "will_show_aoa"), nullptr);
    EXPECT_NE(Find(Lines(dir.File("t1.jsonl")), "event", "LevelLoadDone"), nullptr)
        << "straight into the game";

    RunResult second = Webline("sim --data-dir " + data + " --seconds 4 --trace " + dir.File("t2.jsonl"));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(Find(Lines(dir.File("t2.jsonl")), "analytics", "will_show_aoa"), nullptr);
    RunResult prefs = Webline("prefs --data-dir " + data);
    auto stored = nlohmann::json::parse(prefs.output.substr(prefs.output.find('{')));
    EXPECT_EQ(stored["CountOpenInOneDay"], 2);
    // Still the single gifted skin after two launches.
    EXPECT_EQ(stored["JsonCharacterDatas"].get<std::string>(),
              R"({"BasicSpider":{"unlocked":true,"countAdsWatched":0}})");
}

// A fresh store opens tutorial 1, whose one enemy stands on the floor to the right of the hero: a
// line dragged towards it flies the hero into it, and the last enemy down wins the level. The same
// drag to the left kills nothing.
TEST(SimRunner, AScriptedLineAtTheTutorialEnemyKillsItAndWinsTheLevel) {
    testing_support::TempDir dir;
    // Plays the same drag towards a given x on a store of its own, so the two calls differ only in
    // direction.
    auto run = [&](const char* name, float toX) {
        const std::string script = dir.File(std::string(name) + ".jsonl"),
                          trace = dir.File(std::string(name) + ".trace.jsonl");
        char drag[512];
        // The first move goes halfway and the second to the end: for 0.8 the x values are 0.65,
        // 0.80 and 0.80, for 0.2 they are 0.35, 0.20 and 0.20.
        std::snprintf(drag, sizeof drag,
                      "{\"t\":4.0,\"call\":\"PlayGame\"}\n"
                      "{\"t\":4.5,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                      "{\"t\":4.55,\"pointer\":\"move\",\"x\":%.2f,\"y\":0.5}\n"
                      "{\"t\":4.6,\"pointer\":\"move\",\"x\":%.2f,\"y\":0.48}\n"
                      "{\"t\":4.65,\"pointer\":\"up\",\"x\":%.2f,\"y\":0.48}\n",
                      (0.5f + toX) / 2, toX, toX);
        testing_support::WriteFile(script, drag);
        RunResult r = Webline("sim --data-dir " + dir.File(std::string(name) + "-data") +
                              " --seconds 7 --script " + script + " --trace " + trace);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // lambda that returns the lines.
        EXPECT_EQ(r.status, 0) << r.output;
        return Lines(trace);
    };

    const auto hit = run("at-enemy", 0.8f);
    const auto* dead = Find(hit, "event", "EnemyDead");
    ASSERT_NE(dead, nullptr) << "the hero flew into the enemy";
    const auto* end = Find(hit, "event", "EndGame");
    ASSERT_NE(end, nullptr);
    // The win may fall on the same frame as the kill but never before it.
    EXPECT_GE((*end)["t"].get<double>(), (*dead)["t"].get<double>());
    const auto* levelEnd = Find(hit, "analytics", "level_end");
    ASSERT_NE(levelEnd, nullptr);
    bool passed = false;
    // Looks through all the pairs so that the order of the parameters does not matter. The flag is
    // the text "True", not a JSON boolean.
    for (const auto& p : (*levelEnd)["params"]) passed |= p[0] == "pass" && p[1] == "True";
    EXPECT_TRUE(passed) << levelEnd->dump();
    EXPECT_NE(Find(hit, "screen", "PopupTutorialComplete"), nullptr);

    const auto away = run("away", 0.2f);
    // The shot must be seen first: without it, the missing kill below would be true for a drag
    // that did nothing.
    EXPECT_NE(Find(away, "sound", "spider_shoot"), nullptr) << "the line was fired";
    EXPECT_EQ(Find(away, "event", "EnemyDead"), nullptr);
    EXPECT_EQ(Find(away, "analytics", "level_end"), nullptr);
}

TEST(SimRunner, AHandMadeRoomIsPlayedInPlaceOfTheLevelWithStoredValuesSetFirst) {
    testing_support::TempDir dir;
    const std::string room = dir.File("room.json"), script = dir.File("s.jsonl"), trace = dir.File("t.jsonl");
    // The floor is centred at y -0.5 and one unit high, so its top is at 0, where the enemy
    // stands. The hero at x -3 faces the enemy at 2.5 with nothing in between, so the drag to the
    // right in the script below aims straight at it.
    testing_support::WriteFile(room, R"({"version": 1, "name": "Room",
      "hero": {"position": [-3, 0.5, 0], "rotation": [0, 90, 0]},
      "camera": {"minPos": [0, 5, 0], "maxPos": [0, 5, 0]},
      "geometry": [{"type": "box", "position": [0, -0.5], "size": [11.5, 1], "tag": "Ground"},
                   {"type": "box", "position": [-5.5, 6], "size": [0.5, 14], "tag": "Ground"},
                   {"type": "box", "position": [5.5, 6], "size": [0.5, 14], "tag": "Ground"}],
      "objects": [{"template": "Enemies/SwordNormalEnemy", "position": [2.5, 0, 0],
                   "overrides": {"direction": "Left"}}]})");
    testing_support::WriteFile(script,
                               "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n"
                               "{\"t\":5.0,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                               "{\"t\":5.1,\"pointer\":\"move\",\"x\":0.8,\"y\":0.5}\n"
                               "{\"t\":5.3,\"pointer\":\"up\",\"x\":0.8,\"y\":0.5}\n");
    const std::string data = dir.File("data");
    // Three finished tutorials bring up the home screen, whose Play button the script taps. The
    // stored level 7 is what analytics must report, though the room that is played comes from the
    // file.
    RunResult r =
        Webline("sim --data-dir " + data + " --seconds 7 --level " + room +
                " --set CountTutorialFinish=3 --set 关卡=7 --script " + script + " --trace " + trace);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lines = Lines(trace);
    const auto* start = Find(lines, "analytics", "level_start");
    ASSERT_NE(start, nullptr) << "the home screen's Play started the stored level";
    EXPECT_EQ((*start)["params"][0], nlohmann::json::array({"level", 7}));
    EXPECT_NE(Find(lines, "event", "EnemyDead"), nullptr) << "the room's enemy was there to be killed";
    EXPECT_EQ(Find(lines, "screen", "TutorialCanvas"), nullptr);

    RunResult prefs = Webline("prefs --data-dir " + data);
    // The number appears without quotes, so the value was stored as an integer and not as text.
    EXPECT_NE(prefs.output.find("\"CountTutorialFinish\":3"), std::string::npos) << prefs.output;

    struct Bad {
        std::string args, message;
    };
    testing_support::WriteFile(dir.File("bad.json"), R"({"version": 1, "hero": {"position": "left"}})");
    // One unusable room file and one malformed option. The output must name the file in the first
    // case and the expected form in the second.
    for (const Bad& bad :
         {Bad{"--level " + dir.File("bad.json"), "bad.json"}, Bad{"--set NoEquals", "KEY=VALUE"}}) {
        RunResult b = Webline("sim --data-dir " + dir.File("bad-data") + " --seconds 1 " + bad.args);
        EXPECT_EQ(b.status, 2) << bad.args;
        EXPECT_NE(b.output.find(bad.message), std::string::npos) << b.output;
    }
}

TEST(SimRunner, ALevelTheBuilderRefusesEndsTheRunWithExitTwo) {
    testing_support::TempDir dir;
    // Ends just before the object list, so each case supplies only its objects and the closing
    // brace, and everything else in the room is the same.
    const std::string head =
        R"({"version": 1, "hero": {"position": [0, 0.5]}, "camera": {"minPos": [0, 0], "maxPos": [0, 5]},
      "geometry": [{"type": "box", "position": [0, -0.5], "size": [11.5, 1]}], )";
    const struct {
        const char* objects;
        const char* message;
    } cases[] = {
        {R"([{"template": "Enemies/NoSuchEnemy", "position": [0, 0]}])",
         "unknown template \"Enemies/NoSuchEnemy\""},
        {R"([{"template": "Enemies/AxeNormalEnemy", "position": [0, 0], "overrides": {"inWoodenCrate": "yes"}}])",
         "objects[0].overrides.inWoodenCrate: expected true or false"},
    };
    for (const auto& c : cases) {
        const std::string room = dir.File("room.json");
        testing_support::WriteFile(room, head + "\"objects\": " + c.objects + "}");
        RunResult r = Webline("sim --data-dir " + dir.File("data") + " --seconds 7 --level " + room +
                              " --set CountTutorialFinish=3");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(SimRunner, SetStoresSixtyFourBitIntegersAndPrefsNeverChangesTheStore) {
    testing_support::TempDir dir;
    const std::string data = dir.File("data");
    // 99999999999 does not fit in 32 bits, and cut down to them it would read back as 1215752191.
    // The negative value checks that the sign is kept.
    RunResult r = Webline("sim --data-dir " + data + " --frames 2 --set Big=99999999999 --set Small=-12");
    ASSERT_EQ(r.status, 0) << r.output;
    RunResult prefs = Webline("prefs --data-dir " + data);
    ASSERT_EQ(prefs.status, 0) << prefs.output;
    // No quotes around the number: it must be stored as an integer, not as text.
    EXPECT_NE(prefs.output.find("\"Big\":99999999999"), std::string::npos) << prefs.output;
    EXPECT_NE(prefs.output.find("\"Small\":-12"), std::string::npos) << prefs.output;

    // An unreadable store is reported, not renamed or replaced.
    const std::string bad = dir.File("bad");
    // The directory has to exist before the file can be written into it.
    std::filesystem::create_directories(bad);
    testing_support::WriteFile(bad + "/prefs.sqlite", "not a database at all, but somebody's bytes");
    RunResult unreadable = Webline("prefs --data-dir " + bad);
    EXPECT_NE(unreadable.status, 0) << unreadable.output;
    EXPECT_NE(unreadable.output.find("cannot read the store"), std::string::npos) << unreadable.output;
    // Comparing every byte catches a store that was overwritten or repaired in place, which the
    // file count below would miss.
    EXPECT_EQ(testing_support::ReadFile(bad + "/prefs.sqlite"),
              "not a database at all, but somebody's bytes");
    size_t files = 0;
    // Only the file written above may be there. A renamed copy, a new store or a leftover journal
    // beside it would raise the count to 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(bad)) ++files;
    EXPECT_EQ(files, 1u) << "nothing created or moved";
}
