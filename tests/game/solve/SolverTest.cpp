#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

// The solver against rooms it has never seen, written here: what it writes must win when the real
// executable plays it.

namespace {

using nlohmann::json;
using testing_support::RunWebline;
using testing_support::TempDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string Room(const std::string& objects, const std::string& extraGeometry = "") {
    return R"({"version": 1, "name": "Solver room",
  "hero": {"position": [-3, 0.5, 0], "rotation": [0, 90, 0]},
  "camera": {"minPos": [0, 6, 0], "maxPos": [0, 6, 0]},
  "geometry": [
    {"type": "box", "position": [0, -0.5], "size": [11.5, 1], "palette": "ground"},
    {"type": "box", "position": [0, 14.5], "size": [11.5, 1], "palette": "ceiling"},
    {"type": "box", "position": [-5.5, 7], "size": [0.5, 16], "palette": "wall"},
    {"type": "box", "position": [5.5, 7], "size": [0.5, 16], "palette": "wall"},
    {"type": "box", "position": [3.4, 6], "size": [3.6, 0.6], "palette": "platform"})" +
           extraGeometry + R"(
  ],
  "objects": [)" +
           objects + "]}";
}

bool TraceHas(const std::string& trace, const std::string& kind, const std::string& name,
              const std::string& action = "") {
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == kind && j.value("name", "") == name &&
            (action.empty() || j.value("action", "") == action))
            return true;
    }
    return false;
}

// One enemy on the floor, one on the ledge above: two shots at least.
const char* TWO_SWORDS =
    R"({"template": "Enemies/SwordNormalEnemy", "position": [2.5, 0, 0], "overrides": {"direction": "Left"}},
       {"template": "Enemies/SwordNormalEnemy", "position": [3.4, 6.3, 0], "overrides": {"direction": "Left"}})";

TEST(Solver, WinsAnUnseenRoomAndTheWrittenScriptWinsInTheSim) {
    TempDir tmp;
    // One enemy on the floor, one on a ledge above: two shots at least, played as level 7 (an
    // interstitial runs before play, so the start of play is not at a fixed time).
    testing_support::WriteFile(
        tmp.File("room.json"),
        Room(TWO_SWORDS));
    const auto solve = RunWebline("solve --level " + tmp.File("room.json") + " --number 7 --jobs 4 --out " +
                                  tmp.File("solution.jsonl"));
    ASSERT_EQ(solve.status, 0) << solve.output;
    EXPECT_NE(solve.output.find("solved in"), std::string::npos) << solve.output;
    EXPECT_NE(solve.output.find("sequences"), std::string::npos) << solve.output;

    const std::string script = testing_support::ReadFile(tmp.File("solution.jsonl"));
    EXPECT_EQ(script.rfind("{\"t\":", 0), 0u) << script;
    EXPECT_NE(script.find("\"tap\":\"HomeCanvas/Play\""), std::string::npos) << script;
    EXPECT_NE(script.find("\"pointer\":\"up\""), std::string::npos) << script;

    const auto sim = RunWebline("sim --data-dir " + tmp.File("data") + " --level " + tmp.File("room.json") +
                                " --set CountTutorialFinish=3 --set 关卡=7 --seconds 40 --script " +
                                tmp.File("solution.jsonl") + " --trace " + tmp.File("trace.jsonl"));
    ASSERT_EQ(sim.status, 0) << sim.output;
    const std::string trace = testing_support::ReadFile(tmp.File("trace.jsonl"));
    EXPECT_TRUE(TraceHas(trace, "screen", "PopupWin", "show")) << script;
    EXPECT_FALSE(TraceHas(trace, "event", "PlayerDied")) << script;
}

// The search's choices must not depend on the order its trials happen to report in: with another
// number of processes (another order) it writes the same script, and every state it played again
// from the start of play came out the same.
TEST(Solver, TheSameScriptWhateverTheNumberOfProcesses) {
    TempDir tmp;
    testing_support::WriteFile(
        tmp.File("room.json"),
        Room(TWO_SWORDS));
    std::string scripts[2];
    const char* jobs[2] = {"4", "2"};
    for (int i = 0; i < 2; ++i) {
        const std::string out = tmp.File("solution" + std::to_string(i) + ".jsonl");
        const auto solve =
            RunWebline("solve --level " + tmp.File("room.json") + " --jobs " + jobs[i] + " --out " + out);
        ASSERT_EQ(solve.status, 0) << solve.output;
        EXPECT_EQ(solve.output.find("came out different"), std::string::npos) << solve.output;
        EXPECT_EQ(solve.output.find("not shared"), std::string::npos) << solve.output;
        // Trials are tried from copies of memory, not a process each, except where a sanitizer's
        // shadow memory rules that out.
        if (!kSanitized) {
            EXPECT_EQ(solve.output.find("forks a process of its own"), std::string::npos) << solve.output;
        }
        scripts[i] = testing_support::ReadFile(out);
    }
    EXPECT_EQ(scripts[0], scripts[1]);
    // More than one shot: the later ones were tried from copies made again from the start.
    EXPECT_GE(std::count(scripts[0].begin(), scripts[0].end(), '\n'), 7) << scripts[0];
}

TEST(Solver, SaysSoWhenNoSequenceWins) {
    TempDir tmp;
    // The enemy sits in a sealed cell the hero cannot reach.
    testing_support::WriteFile(
        tmp.File("room.json"),
        Room(
            R"({"template": "Enemies/SwordNormalEnemy", "position": [3.4, 10.3, 0], "overrides": {"direction": "Left"}})",
            R"(,
    {"type": "box", "position": [3.4, 10.0], "size": [4.0, 0.6], "palette": "platform"},
    {"type": "box", "position": [3.4, 13.7], "size": [4.0, 0.6], "palette": "platform"},
    {"type": "box", "position": [1.6, 11.85], "size": [0.4, 4.3], "palette": "wall"})"));
    const auto solve = RunWebline("solve --level " + tmp.File("room.json") +
                                  " --jobs 4 --max-shots 2 --out " + tmp.File("solution.jsonl"));
    EXPECT_EQ(solve.status, 1) << solve.output;
    EXPECT_NE(solve.output.find("NOT SOLVED"), std::string::npos) << solve.output;
    EXPECT_FALSE(std::filesystem::exists(tmp.File("solution.jsonl")));
}

TEST(Solver, BadInputIsExitTwoWithTheReadersMessage) {
    TempDir tmp;
    testing_support::WriteFile(tmp.File("bad.json"),
                               Room(R"({"template": "Enemies/NoSuchEnemy", "position": [2.5, 0, 0]})"));
    struct Case {
        std::string args, expect;
    } cases[] = {
        {"solve --level " + tmp.File("bad.json"), "objects[0].template"},
        {"solve --level " + tmp.File("missing.json"), "missing.json"},
        {"solve", "--level FILE or --all"},
    };
    for (const Case& c : cases) {
        const auto run = RunWebline(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << c.args << "\n" << run.output;
    }
    const auto run = RunWebline("solve --level " + tmp.File("bad.json"));
    EXPECT_NE(run.output.find("bad.json"), std::string::npos) << run.output;
}

}  // namespace
