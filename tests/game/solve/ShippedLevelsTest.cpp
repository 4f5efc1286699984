/*
 * The two parameterized suites start the webline executable through a shell command and judge it
 * by its exit status and, for solutions, by the trace file it writes. Their level names come from
 * two sources: the script files found on disk drive Solution, while a fixed list drives IdleFair
 * and the completeness check. A script without a level therefore fails in Solution, and a level
 * without a script shows up in EveryShippedLevelHasOne. Number and Shell turn names and paths into
 * arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

// Every shipped level is checked by the real executable, played as its own level number:
// - Solution: its committed winning script (content/levels/solutions/<name>.jsonl) still wins;
// - IdleFair: left untouched, the hero is not hurt in the first 3 s of play;
// - every shipped level has a solution (enforced with WEBLINE_REQUIRE_SOLUTIONS).
// Without WEBLINE_REQUIRE_IDLE_FAIRNESS an unfair level is reported as skipped, not failed.

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path& LevelsDir() {
    static const fs::path dir = fs::path(WEBLINE_SOURCE_DIR) / "content" / "levels";
    return dir;
}

// Built from fixed counts, not from the directory, so a deleted level file still gets its test: 3
// tutorials plus 60 levels make 63 names. Change the loop bounds when the number of levels
// changes.
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) names.push_back("tutorial" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) names.push_back("level" + std::to_string(i));
    return names;
}

std::vector<std::string> Solutions() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a missing directory gives an empty list instead of an exception
    // while gtest is still collecting parameters.
    for (const auto& e : fs::directory_iterator(LevelsDir() / "solutions", ec))
        if (e.path().extension() == ".jsonl") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the test order the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// "level12" gives 12; a name without the "level" prefix, such as "tutorial2", gives 1. std::stoi
// throws if no digit follows the prefix.
int Number(const std::string& name) {
    return name.rfind("level", 0) == 0 ? std::stoi(name.substr(5)) : 1;
}

// Quotes one word for a POSIX shell. Inside single quotes only the quote itself is special, so
// each one closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Shell(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Solution : public testing::TestWithParam<std::string> {};

TEST_P(Solution, WinsTheShippedLevel) {
    const std::string name = GetParam();
    const fs::path level = LevelsDir() / (name + ".json");
    const fs::path script = LevelsDir() / "solutions" / (name + ".jsonl");
    ASSERT_TRUE(fs::exists(level)) << script << " solves no shipped level";
    // Time of the latest scripted input. The run goes on 8 s past it, so a script whose last "t"
    // is 12.5 is played for 20.5 s and the win has time to appear.
    double last = 0;
    std::istringstream lines(testing_support::ReadFile(script.string()));
    // Parsing without exceptions turns a malformed line into a discarded value, which is no object
    // and is skipped, as are lines without a numeric "t".
    for (std::string l; std::getline(lines, l);)
        if (const json j = json::parse(l, nullptr, false);
            j.is_object() && j.contains("t") && j["t"].is_number())
            last = std::max(last, j["t"].get<double>());

    testing_support::TempDir tmp;
    const std::string trace = tmp.File("trace.jsonl");
    const auto run = testing_support::RunWebline(
        "sim --data-dir " + Shell(tmp.File("data")) + " --level " + Shell(level.string()) +
        " --set CountTutorialFinish=3 --set " + Shell("关卡=" + std::to_string(Number(name))) + " --script " +
        Shell(script.string()) + " --seconds " + std::to_string(last + 8) + " --trace " + Shell(trace));
    ASSERT_EQ(run.status, 0) << run.output;
    bool won = false;
    std::istringstream in(testing_support::ReadFile(trace));
    for (std::string l; std::getline(in, l);) {
        const json j = json::parse(l, nullptr, false);
        // value() throws on anything but an object, so other lines must be dropped first.
        if (!j.is_object()) continue;
        if (j.value("kind", "") == "screen" && j.value("name", "") == "PopupWin" &&
            j.value("action", "") == "show")
            won = true;
        // The loop does not stop at the win, so a death later in the trace fails the test too.
        EXPECT_FALSE(j.value("kind", "") == "event" && j.value("name", "") == "PlayerDied")
            << name << ": the hero dies: " << l;
    }
    EXPECT_TRUE(won) << name << ": the solution no longer wins (re-run webline solve --level "
                     << level.string() << " --out " << script.string() << ")";
}

// The parameter becomes the end of the test name, so script file names may hold only letters,
// digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Levels, Solution, testing::ValuesIn(Solutions()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
// With no scripts on disk the suite has no instances, which gtest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Solution);

TEST(Solutions, EveryShippedLevelHasOne) {
    // Collects every missing name first, so one run reports the whole list.
    std::string missing;
    for (const std::string& name : ShippedLevels())
        if (!fs::exists(LevelsDir() / "solutions" / (name + ".jsonl"))) missing += " " + name;
    if (missing.empty()) return;
#if WEBLINE_REQUIRE_SOLUTIONS
    FAIL() << "shipped levels without a committed solution:" << missing
           << " (webline solve --all --write writes them)";
#else
    GTEST_SKIP() << "shipped levels without a committed solution:" << missing
                 << " (reported only until WEBLINE_REQUIRE_SOLUTIONS is ON)";
#endif
}

class IdleFair : public testing::TestWithParam<std::string> {};

TEST_P(IdleFair, HeroUnhurtForThreeSecondsWithoutATouch) {
    const std::string name = GetParam();
    const fs::path level = LevelsDir() / (name + ".json");
    const auto run = testing_support::RunWebline("solve --idle 3 --level " + Shell(level.string()) +
                                                 " --number " + std::to_string(Number(name)));
    // Exit status 1 is the verdict that the level is unfair, and the build switch decides how it
    // is reported. Any other nonzero status means the check itself did not work and fails below
    // under either setting.
    if (run.status == 1) {
#if WEBLINE_REQUIRE_IDLE_FAIRNESS
        FAIL() << run.output;
#else
        GTEST_SKIP() << run.output;
#endif
    }
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, IdleFair, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
