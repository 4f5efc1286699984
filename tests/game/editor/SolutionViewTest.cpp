/*
 * Replays solution scripts against level files and checks the resulting view: its shots, their
 * flight paths, the moment of the win and its error text. A replay is set up through an Options
 * with a level path, the script's text and a data folder inside a temporary directory. The view is
 * then turned into JSON and back, and both sides have to give the same text. Saving is tested
 * apart, on a bare level path, since what counts there is where the solution goes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/editor/SolutionView.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using game::editor::SolutionReplay;
using game::editor::SolutionView;

const fs::path LEVELS = fs::path(WEBLINE_SOURCE_DIR) / "content" / "levels";

// The committed solution of the switch-and-door level, replayed: three shots, each drawn from where the
// hero stood along its aim, with the path flown after it.
TEST(SolutionView, ReplaysAShippedSolutionIntoAimLinesAndFlightPaths) {
    testing_support::TempDir tmp;
    SolutionReplay::Options o;
    o.levelPath = (LEVELS / "level15.json").string();
    o.scriptText = testing_support::ReadFile((LEVELS / "solutions" / "level15.jsonl").string());
    o.dataDir = tmp.File("data");
    const SolutionView view = SolutionReplay::Replay(o);
    ASSERT_TRUE(view.error.empty()) << view.error;
    EXPECT_TRUE(view.won);
    ASSERT_EQ(view.shots.size(), 3u);
    EXPECT_NEAR(view.shots[0].from.x, -3.5f, 0.3f) << "the first shot leaves from the hero's start";
    // The first shot throws the switch (the hero stays put); the other two fly it to the enemies.
    EXPECT_LE(view.shots[0].flight.size(), 1u);
    for (size_t i = 1; i < view.shots.size(); ++i) {
        const auto& s = view.shots[i];
        ASSERT_GE(s.flight.size(), 10u) << "shot " << i;
        // The middle of the flight stands for its direction. A positive dot product asks for less
        // than 90 degrees between aim and displacement, so a path that curves still passes.
        const engine::Vec2 aim = s.aimTo - s.from, flown = s.flight[s.flight.size() / 2] - s.from;
        EXPECT_GT(engine::Vec2::Dot(aim, flown), 0) << "the hero flies the way it aimed (shot " << i << ")";
        EXPECT_NEAR(std::sqrt(engine::Vec2::Dot(aim, aim)), 3, 1e-3);
    }
    EXPECT_NEAR(view.shots[0].angle, -70, 0.01) << "the solver aims in steps of 10 degrees";
    EXPECT_GT(view.wonAt, view.shots.back().pressAt);

    // As a child process hands it over.
    SolutionView back;
    ASSERT_TRUE(SolutionView::FromJson(view.ToJson(), back));
    // Comparing the text covers each value that ToJson writes, with no need to compare field by
    // field.
    EXPECT_EQ(back.ToJson(), view.ToJson());
    ASSERT_EQ(back.shots.size(), 3u);
    EXPECT_EQ(back.shots[2].flight.size(), view.shots[2].flight.size());
    EXPECT_FALSE(SolutionView::FromJson("{\"shots\": [{\"from\": 3}]}", back));
}

TEST(SolutionView, BadScriptsAndLevelsAreNamed) {
    testing_support::TempDir tmp;
    SolutionReplay::Options o;
    o.levelPath = (LEVELS / "level15.json").string();
    o.scriptText = "{\"t\": 1, \"pointer\": \"down\", \"x\": 0.5, \"y\": 0.5}\n{\"t\": 2, \"dance\": true}\n";
    o.dataDir = tmp.File("data");
    EXPECT_EQ(SolutionReplay::Replay(o).error, "solution line 2: only pointer and tap actions are replayed");
    // The bad script is still in `o`, so an unreadable level has to be reported ahead of it.
    o.levelPath = tmp.File("missing.json");
    EXPECT_EQ(SolutionReplay::Replay(o).error.rfind(o.levelPath + ": cannot be read", 0), 0u);
}

TEST(SolutionView, SavesTheSolutionBesideTheLevel) {
    testing_support::TempDir tmp;
    const std::string level = tmp.File("room.json");
    EXPECT_EQ(SolutionReplay::SolutionPath(level), tmp.File("solutions/room.jsonl"));
    std::string error;
    ASSERT_TRUE(SolutionReplay::SaveSolution(level, "{\"t\":1.0,\"tap\":\"HomeCanvas/Play\"}", error))
        << error;
    // The text went in without a final newline and is read back with one.
    EXPECT_EQ(testing_support::ReadFile(tmp.File("solutions/room.jsonl")),
              "{\"t\":1.0,\"tap\":\"HomeCanvas/Play\"}\n");
}

}  // namespace
