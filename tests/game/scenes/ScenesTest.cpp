#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

// Every folder under tests/scenes is a hand-made room played by the real executable:
//   level.json    the room (played in place of every level)
//   script.jsonl  the finger's moves and taps
//   scene.json    {"about": "...", "seconds": 9, "set": ["CountTutorialFinish=3"],
//                  "screenshots": [[5.2, "flight.png"]],
//                  "expect": [{"kind": "event", "name": "EnemyDead", "times": 1}, ...],
//                  "absent": [{"kind": "event", "name": "PlayerDied"}]}
// "expect" lines must appear in that order (each pattern matches a trace line holding the same fields;
// "times", when given, is how many lines in the whole trace match it); no line may match an "absent"
// pattern. WEBLINE_SCREENSHOT_DIR keeps the pictures (one folder per scene).

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path& ScenesRoot() {
    static const fs::path root = fs::path(WEBLINE_SOURCE_DIR) / "tests" / "scenes";
    return root;
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ScenesRoot(), ec))
        if (e.is_directory() && fs::exists(e.path() / "scene.json")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<json> TraceLines(const std::string& path) {
    std::vector<json> out;
    std::istringstream in(testing_support::ReadFile(path));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(json::parse(line, nullptr, false));
    return out;
}

bool Matches(const json& line, const json& pattern) {
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
        if (it.key() == "times") continue;
        if (!line.contains(it.key()) || line[it.key()] != it.value()) return false;
    }
    return true;
}

std::string Shell(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Scene : public testing::TestWithParam<std::string> {};

TEST_P(Scene, PlaysAsScripted) {
    const fs::path dir = ScenesRoot() / GetParam();
    const json scene = json::parse(testing_support::ReadFile((dir / "scene.json").string()), nullptr, false);
    ASSERT_TRUE(scene.is_object()) << dir / "scene.json" << " is not a JSON object";

    testing_support::TempDir tmp;
    std::string shots = tmp.path();
    if (const char* keep = std::getenv("WEBLINE_SCREENSHOT_DIR"); keep && *keep) shots = std::string(keep) + "/" + GetParam();
    fs::create_directories(shots);

    const std::string trace = tmp.File("trace.jsonl");
    std::string args = "sim --data-dir " + Shell(tmp.File("data")) + " --level " + Shell((dir / "level.json").string()) +
                       " --seconds " + std::to_string(scene.value("seconds", 10.0)) + " --trace " + Shell(trace);
    if (fs::exists(dir / "script.jsonl")) args += " --script " + Shell((dir / "script.jsonl").string());
    for (const auto& s : scene.value("set", json::array())) args += " --set " + Shell(s.get<std::string>());
    std::vector<std::string> pictures;
    for (const auto& s : scene.value("screenshots", json::array())) {
        pictures.push_back(shots + "/" + s[1].get<std::string>());
        args += " --screenshot " + Shell(std::to_string(s[0].get<double>()) + ":" + pictures.back());
    }
    const testing_support::WeblineRun run = testing_support::RunWebline(args);
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<json> lines = TraceLines(trace);
    size_t at = 0;
    for (const json& want : scene.value("expect", json::array())) {
        while (at < lines.size() && !Matches(lines[at], want)) ++at;
        EXPECT_LT(at, lines.size()) << GetParam() << ": no trace line " << want.dump() << " in its place";
        if (want.contains("times")) {
            const auto n = std::count_if(lines.begin(), lines.end(), [&](const json& l) { return Matches(l, want); });
            EXPECT_EQ(n, want["times"].get<long>()) << GetParam() << ": " << want.dump();
        }
        if (at < lines.size()) ++at;
    }
    for (const json& never : scene.value("absent", json::array()))
        for (const json& l : lines) EXPECT_FALSE(Matches(l, never)) << GetParam() << ": " << l.dump();
    for (const std::string& p : pictures) {
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_GT(fs::file_size(p), 4000u) << p << " looks empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Scene, testing::ValuesIn(SceneNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scene);

}  // namespace
