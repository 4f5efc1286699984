#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/editor/EditorFixture.h"
#include "game/editor/LiveChecks.h"
#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

namespace fs = std::filesystem;
using editor_test::EditorTest;
using game::editor::LiveCheck;
using game::editor::LiveChecks;
using game::editor::PieceId;

const fs::path LEVELS = fs::path(WEBLINE_SOURCE_DIR) / "content" / "levels";

std::vector<LiveCheck> Of(const std::vector<LiveCheck>& all, LiveCheck::Kind k) {
    std::vector<LiveCheck> out;
    for (const auto& c : all)
        if (c.kind == k) out.push_back(c);
    return out;
}

// The gunner at (1, 0) aims from (1, 1.2); the hero starts at (-4, 0.5), 5.05 m away.
constexpr const char* GUNNER_LEFT =
    R"(    {"template": "Enemies/GunNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Left"}})";

TEST_F(EditorTest, AGunnerFacingTheStartHurtsAnIdleHero) {
    Open(Room(GUNNER_LEFT));
    const auto checks = Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::IdleHurt);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_NEAR(checks[0].secondsToHurt, 1 + 5.049 / 10, 0.01);
    EXPECT_EQ(checks[0].pieces, (std::vector<PieceId>{PieceId::Object(0), PieceId::Hero()}));
    EXPECT_EQ(checks[0].from.y, 1.2f);
    EXPECT_EQ(checks[0].label, "hurts idle hero 1.5 s");
}

// The estimate and the idle-fairness rule measured by playing the room (webline solve --idle 3) agree.
TEST_F(EditorTest, TheIdleEstimateAgreesWithTheMeasuredRule) {
    struct Case {
        const char* what;
        std::string objects, geometry;
        bool unfair;
    } cases[] = {
        {"a gunner facing the start", GUNNER_LEFT, "", true},
        {"a gunner facing away",
         R"(    {"template": "Enemies/GunNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Right"}})",
         "", false},
        {"a gunner behind a wall", GUNNER_LEFT, R"(,
    {"type": "box", "position": [-1, 1.5], "size": [0.4, 3], "palette": "wall"})",
         false},
        {"a sword beside the start",
         R"(    {"template": "Enemies/SwordNormalEnemy", "position": [-3, 0, 0], "overrides": {"direction": "Left"}})",
         "", true},
        {"a sword across the room",
         R"(    {"template": "Enemies/SwordNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Left"}})",
         "", false},
        {"an axe thrower facing the start",
         R"(    {"template": "Enemies/AxeNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Left"}})",
         "", true},
    };
    testing_support::TempDir tmp;
    for (const Case& c : cases) {
        Open(Room(c.objects, c.geometry));
        EXPECT_EQ(!Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::IdleHurt).empty(), c.unfair) << c.what;
        const std::string path = tmp.File("room.json");
        std::string error;
        ASSERT_TRUE(doc.SaveFile(path, error)) << error;
        const auto run = testing_support::RunWebline("solve --idle 3 --level " + path + " --number 5");
        EXPECT_EQ(run.status, c.unfair ? 1 : 0) << c.what << ": " << run.output;
    }
}

TEST_F(EditorTest, SightLinesNeedTheConeAClearLineAndAFreeEnemy) {
    struct Case {
        const char* what;
        std::string objects, geometry;
        bool sees;
    } cases[] = {
        {"facing the start", GUNNER_LEFT, "", true},
        {"facing away",
         R"(    {"template": "Enemies/GunNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Right"}})",
         "", false},
        {"out of range",
         R"(    {"template": "Enemies/GunNormalEnemy", "position": [5, 0, 0], "overrides": {"direction": "Left"}})",
         "", false},
        {"behind a wall", GUNNER_LEFT, R"(,
    {"type": "box", "position": [-1, 1.5], "size": [0.4, 3], "palette": "wall"})",
         false},
        {"behind a wooden box", std::string(GUNNER_LEFT) + R"(,
    {"template": "Objects/WoodenBox", "position": [-2, 0.45, 0]})",
         "", false},
        {"shut in a crate",
         R"(    {"template": "Enemies/AxeNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Left", "inWoodenCrate": true}},
    {"template": "Objects/WoodenCrate", "position": [1, 0.6, 0], "overrides": {"occupant": 0}})",
         "", false},
        {"a sword far off",
         R"(    {"template": "Enemies/SwordNormalEnemy", "position": [1, 0, 0], "overrides": {"direction": "Left"}})",
         "", false},
        {"a sword next to it",
         R"(    {"template": "Enemies/SwordNormalEnemy", "position": [-3, 0, 0], "overrides": {"direction": "Left"}})",
         "", true},
    };
    for (const Case& c : cases) {
        Open(Room(c.objects, c.geometry));
        const auto all = LiveChecks::Run(doc.Level());
        const size_t seen =
            Of(all, LiveCheck::Kind::IdleHurt).size() + Of(all, LiveCheck::Kind::SightLine).size();
        EXPECT_EQ(seen, c.sees ? 1u : 0u) << c.what;
    }
}

TEST_F(EditorTest, OverlapsHeroInsideAndUnreachableEnemiesAreMarked) {
    // A box sunk into the right wall, the hero's start in the floor, and an enemy walled in on a ledge.
    Open(Room(R"(    {"template": "Objects/WoodenBox", "position": [5.3, 2, 0]},
    {"template": "Enemies/SwordNormalEnemy", "position": [2, 6, 0]},
    {"template": "Enemies/SwordNormalEnemy", "position": [-2, 0, 0]})",
              R"(,
    {"type": "box", "position": [2, 5.75], "size": [3, 0.5], "palette": "platform"},
    {"type": "box", "position": [2, 8.75], "size": [3, 0.5], "palette": "platform"},
    {"type": "box", "position": [0.75, 7.25], "size": [0.5, 2.5], "palette": "wall"},
    {"type": "box", "position": [3.25, 7.25], "size": [0.5, 2.5], "palette": "wall"})"));
    std::string error;
    ASSERT_TRUE(doc.SetField("hero.position", {-4, -0.5, 0}, error)) << error;
    const auto all = LiveChecks::Run(doc.Level());

    const auto overlap = Of(all, LiveCheck::Kind::Overlap);
    ASSERT_EQ(overlap.size(), 1u);
    EXPECT_EQ(overlap[0].pieces, (std::vector<PieceId>{PieceId::Object(0), PieceId::Geometry(2)}));
    const auto inside = Of(all, LiveCheck::Kind::HeroInside);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].pieces, (std::vector<PieceId>{PieceId::Hero(), PieceId::Geometry(0)}));
    EXPECT_TRUE(Of(all, LiveCheck::Kind::Unreachable).empty()) << "from inside the floor nothing is judged";

    ASSERT_TRUE(doc.Undo());
    auto unreachable = Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::Unreachable);
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable[0].pieces, (std::vector<PieceId>{PieceId::Object(1)}));
    EXPECT_NEAR(unreachable[0].at.x, 2, 0.01);
    // An opening in the pocket's wall lets the hero in.
    ASSERT_TRUE(doc.Move({PieceId::Geometry(7)}, {0, 1.5f}));
    EXPECT_TRUE(Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::Unreachable).empty());
}

// The shipped levels are solved and idle-fair: the checks must not call them otherwise, and they must
// be cheap enough to run after every edit.
TEST_F(EditorTest, ShippedLevelsPassTheFairnessAndReachChecksQuickly) {
    double worst = 0, worstEdit = 0;
    std::string worstName, worstEditName;
    for (const auto& entry : fs::directory_iterator(LEVELS)) {
        if (entry.path().extension() != ".json") continue;
        game::editor::LevelDocument d;
        std::string error;
        ASSERT_TRUE(d.LoadFile(entry.path().string(), error)) << error;
        std::vector<LiveCheck> all;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) all = LiveChecks::Run(d.Level());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
        if (ms > worst) worst = ms, worstName = entry.path().filename().string();
        EXPECT_TRUE(Of(all, LiveCheck::Kind::IdleHurt).empty())
            << entry.path() << ": " << Of(all, LiveCheck::Kind::IdleHurt)[0].label;
        EXPECT_TRUE(Of(all, LiveCheck::Kind::Unreachable).empty()) << entry.path();
        // No enemy starts inside geometry or another piece (boxes resting on the floor are flagged
        // at the touch tolerance and are not held to it here).
        for (const LiveCheck& c : Of(all, LiveCheck::Kind::Overlap)) {
            for (const PieceId& p : c.pieces) {
                if (p.kind != PieceId::Kind::Object) continue;
                EXPECT_FALSE(
                    d.Level().objects[static_cast<size_t>(p.index)].templateName.starts_with("Enemies/"))
                    << entry.path() << ": " << c.label << " at " << c.at.x << ", " << c.at.y;
            }
        }
        // One drag step as the editor makes it: the move, the reader's check, the live checks.
        if (d.Level().objects.empty()) continue;
        const auto e0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(d.Move({PieceId::Object(0)}, {i % 2 ? -0.05f : 0.05f, 0}, 1));
            all = LiveChecks::Run(d.Level());
        }
        const double edit =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - e0).count() / 20;
        if (edit > worstEdit) worstEdit = edit, worstEditName = entry.path().filename().string();
    }
    std::printf("live checks: slowest shipped level %s, %.3f ms a run; slowest drag step %s, %.3f ms\n",
                worstName.c_str(), worst, worstEditName.c_str(), worstEdit);
#if defined(__SANITIZE_ADDRESS__)
    const double frame = 16.0 * 20;  // the sanitizers make everything many times slower
#else
    const double frame = 16.0;
#endif
    EXPECT_LT(worst, frame) << "one frame's worth at most";
    EXPECT_LT(worstEdit, frame) << "one frame's worth at most";
}

}  // namespace
