/*
 * Compares the live checks, which judge a level without playing it, with hand-worked rooms, with
 * what the webline program reports, and with the shipped levels. A test loads a room into a
 * document, passes its parsed level to LiveChecks::Run and usually filters the returned list by
 * kind. The kinds cover enemies that see or hurt an idle hero, pieces sunk into one another, a
 * start inside geometry, and enemies the hero cannot get to. Many rooms sit just to one side of a
 * limit, so changing a piece's size or a tolerance changes the expected results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Resources.h"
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

// Keeps the order of the report and copies the matches, so it can be handed the temporary that Run
// returns and its result outlives it.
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
    // From (1, 1.2) to (-4, 0.5) is sqrt(25 + 0.49) = 5.049, so the estimate is about 1.505 s,
    // which the label shows as 1.5.
    EXPECT_NEAR(checks[0].secondsToHurt, 1 + 5.049 / 10, 0.01);
    // The vectors compare in order: the enemy comes first, then the hero it hurts.
    EXPECT_EQ(checks[0].pieces, (std::vector<PieceId>{PieceId::Object(0), PieceId::Hero()}));
    EXPECT_EQ(checks[0].from.y, 1.2f);
    EXPECT_EQ(checks[0].label, "hurts idle hero 1.5 s");
}

// The estimate and the idle-fairness rule measured by playing the room (webline solve --idle 3) agree.
TEST_F(EditorTest, TheIdleEstimateAgreesWithTheMeasuredRule) {
    // In the wall row the shot drops from y = 1.2 to 0.5 over 5 m, so at x = -1 it is at 0.92, and
    // the wall standing from 0 to 3 stops it.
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
        // The same path is overwritten for each row, so each run reads the room its own row has
        // just saved.
        const std::string path = tmp.File("room.json");
        std::string error;
        ASSERT_TRUE(doc.SaveFile(path, error)) << error;
        const auto run = testing_support::RunWebline("solve --idle 3 --level " + path + " --number 5");
        // The solver answers with its exit status: 1 for an unfair room, 0 for a fair one.
        EXPECT_EQ(run.status, c.unfair ? 1 : 0) << c.what << ": " << run.output;
    }
}

TEST_F(EditorTest, SightLinesNeedTheConeAClearLineAndAFreeEnemy) {
    // The gunner at x = 5 faces the right way but is 9 m from the hero, against 5 m for the one at
    // x = 1. In the wooden box row the line of sight is at y = 0.78 when it passes x = -2, below
    // the box's top at 0.9.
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
        // Either kind means that the enemy sees the hero, so the two are added. Expecting exactly
        // 1 also rules out reporting one enemy as both.
        const size_t seen =
            Of(all, LiveCheck::Kind::IdleHurt).size() + Of(all, LiveCheck::Kind::SightLine).size();
        EXPECT_EQ(seen, c.sees ? 1u : 0u) << c.what;
    }
}

// The added geometry forms a closed pocket: 4 is the ledge with its top at y = 6, 5 the roof, 6
// and 7 the side walls. Enemy 1 stands inside it, while enemy 2 on the open floor must not be
// reported.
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
    // This is a single undo step, so the Undo further down puts the start back in the open room,
    // from where reach can be judged.
    ASSERT_TRUE(doc.SetField("hero.position", {-4, -0.5, 0}, error)) << error;
    const auto all = LiveChecks::Run(doc.Level());

    const auto overlap = Of(all, LiveCheck::Kind::Overlap);
    // The wooden box spans x 4.85 to 5.75 and the wall's face is at 5.25. The hero sunk in the
    // floor has a kind of its own and does not count here.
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
    // Wall 7 spanned y 6 to 8.5 and now spans 7.5 to 10, which leaves a 1.5 m gap above the ledge.
    EXPECT_TRUE(Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::Unreachable).empty());
}

// Resting on or against something is touching; sinking into it deeper than the touch tolerance
// (5 cm) is an overlap. The floor's top is y = 0 and the right wall's face x = 5.25; a wooden box is
// 0.9 m square, an enemy 0.8 m wide and stands on its position.
TEST_F(EditorTest, TouchingIsNotOverlappingButSinkingInIs) {
    // extra lands inside the object's braces, so it has to begin with a comma. to_string writes
    // six decimals, which turns 0.45f into 0.450000.
    const auto box = [](float x, float y, const char* extra = "") {
        return "    {\"template\": \"Objects/WoodenBox\", \"position\": [" + std::to_string(x) + ", " +
               std::to_string(y) + ", 0]" + extra + "}";
    };
    const auto sword = [](float x, float y) {
        return "    {\"template\": \"Enemies/SwordNormalEnemy\", \"position\": [" + std::to_string(x) + ", " +
               std::to_string(y) + ", 0]}";
    };
    // A box reaches 0.45 m from its centre: at y = 0.41 its bottom is at -0.04, within the
    // tolerance, and at 0.35 it is at -0.10. The 1 m box has its bottom at -0.05, and the limit
    // itself still counts as touching. At x = 4.8 a box just meets the wall, 4.8 + 0.45 = 5.25. An
    // enemy at x = 0.85 has its side at 0.45, flush with the box, and at 0.75 it is 0.10 inside.
    struct Case {
        const char* what;
        std::string objects;
        size_t overlaps;
    } cases[] = {
        {"a box resting on the floor", box(2, 0.45f), 0},
        {"a 1 m box sunk exactly the tolerance", box(2, 0.45f, R"(, "overrides": {"size": [1, 1]})"), 0},
        {"a box sunk 4 cm", box(2, 0.41f), 0},
        {"a box sunk 10 cm", box(2, 0.35f), 1},
        {"a box against the wall", box(4.8f, 3), 0},
        {"a box 10 cm into the wall", box(4.9f, 3), 1},
        {"a box on a box", box(2, 0.45f) + ",\n" + box(2, 1.35f), 0},
        {"boxes side by side", box(0, 0.45f) + ",\n" + box(0.9f, 0.45f), 0},
        {"boxes 10 cm into each other", box(0, 0.45f) + ",\n" + box(0.8f, 0.45f), 1},
        {"an enemy standing on the floor", sword(-2, 0), 0},
        {"an enemy sunk 10 cm", sword(-2, -0.1f), 1},
        {"an enemy beside a box", box(0, 0.45f) + ",\n" + sword(0.85f, 0), 0},
        {"an enemy 10 cm into a box", box(0, 0.45f) + ",\n" + sword(0.75f, 0), 1},
    };
    for (const Case& c : cases) {
        Open(Room(c.objects));
        // A pair counts once, so two boxes sunk into each other give 1, not 2.
        EXPECT_EQ(Of(LiveChecks::Run(doc.Level()), LiveCheck::Kind::Overlap).size(), c.overlaps) << c.what;
    }
}

// The checks judge a level the same in a bare process as with the game's templates registered (as in
// the editor's window): a box's size comes from its settings either way.
TEST(LiveChecksProcess, AnswerTheSameWithOrWithoutTheTemplates) {
    // The labels are joined in report order, so a change of order shows up as a difference too.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    const auto summary = [](const std::string& file) {
        game::editor::LevelDocument d;
        std::string error, out;
        EXPECT_TRUE(d.LoadFile((LEVELS / file).string(), error)) << error;
        for (const LiveCheck& c : LiveChecks::Run(d.Level())) out += c.label + ";";
        return out;
    };
    const char* files[] = {"level5.json", "level11.json", "level42.json"};
    // An earlier test in the same process may have left templates registered, so they are cleared
    // before the bare pass.
    engine::Resources::Clear();
    std::vector<std::string> bare;
    for (const char* f : files) bare.push_back(summary(f));
    // Has to stay below the bare pass. It lives to the end of the test, so the second pass runs
    // with the templates in place.
    testing_support::SessionWorld world;
    for (size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(summary(files[i]), bare[i]) << files[i];
        // Agreement alone would not show that the answers are right, so no piece of these levels
        // may be reported as sunk in geometry either.
        EXPECT_EQ(bare[i].find("in geometry"), std::string::npos) << files[i] << ": " << bare[i];
    }
}

// The editor window's checks panel lists what the model reports, for a shipped level with none and a
// room with an overlap and a gunner facing the start.
TEST_F(EditorTest, TheChecksPanelListsWhatTheModelReports) {
    testing_support::TempDir tmp;
    const std::string room = tmp.File("room.json");
    // The gunner faces the start, and the box at x = 4.9 reaches 0.10 m into the right wall, so
    // this room has something to list.
    Open(Room(std::string(GUNNER_LEFT) + R"(,
    {"template": "Objects/WoodenBox", "position": [4.9, 3, 0]})"));
    std::string error;
    ASSERT_TRUE(doc.SaveFile(room, error)) << error;
    for (const std::string& file : {(LEVELS / "level5.json").string(), room}) {
        game::editor::LevelDocument d;
        ASSERT_TRUE(d.LoadFile(file, error)) << error;
        // The expected text is a count line followed by one line for each check, in the order Run
        // returns them.
        std::string model =
            "webline edit: checks: " + std::to_string(LiveChecks::Run(d.Level()).size()) + "\n";
        for (const LiveCheck& c : LiveChecks::Run(d.Level()))
            model += "webline edit: check: " + c.label + "\n";
        // Opened from a copy: the editor may write beside its file.
        const std::string copy = tmp.File("open.json");
        // Both files are copied to the same name, so the second copy has to replace the first.
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        const auto run =
            testing_support::RunWebline("edit " + copy + " --offscreen --data-dir " + tmp.File("scratch") +
                                        " --screenshot 0.1:" + tmp.File("panel.png"));
        ASSERT_EQ(run.status, 0) << run.output;
        // Output before the count line is ignored. From there to the end it must match exactly, so
        // the program may print nothing after the list.
        const size_t at = run.output.find("webline edit: checks:");
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.substr(at), model) << file;
    }
}

// The shipped levels are solved and idle-fair: the checks must not call them otherwise, and they must
// be cheap enough to run after every edit.
TEST_F(EditorTest, ShippedLevelsPassTheFairnessAndReachChecksQuickly) {
    // Two timings are kept, each with the name of its slowest level: the checks alone on an
    // unchanged level, and a drag step that moves a piece and runs the checks again.
    double worst = 0, worstEdit = 0;
    std::string worstName, worstEditName;
    for (const auto& entry : fs::directory_iterator(LEVELS)) {
        if (entry.path().extension() != ".json") continue;
        game::editor::LevelDocument d;
        std::string error;
        ASSERT_TRUE(d.LoadFile(entry.path().string(), error)) << error;
        std::vector<LiveCheck> all;
        const auto t0 = std::chrono::steady_clock::now();
        // The mean of 20 runs evens out a single slow one. The last run's list serves the checks
        // below.
        for (int i = 0; i < 20; ++i) all = LiveChecks::Run(d.Level());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
        if (ms > worst) worst = ms, worstName = entry.path().filename().string();
        // The [0] in the message is evaluated only when the check fails, so an empty list is not
        // indexed.
        EXPECT_TRUE(Of(all, LiveCheck::Kind::IdleHurt).empty())
            << entry.path() << ": " << Of(all, LiveCheck::Kind::IdleHurt)[0].label;
        EXPECT_TRUE(Of(all, LiveCheck::Kind::Unreachable).empty()) << entry.path();
        // Nothing starts inside geometry or another piece: resting on them is touching.
        for (const LiveCheck& c : Of(all, LiveCheck::Kind::Overlap))
            ADD_FAILURE() << entry.path() << ": " << c.label << " at " << c.at.x << ", " << c.at.y;
        EXPECT_TRUE(Of(all, LiveCheck::Kind::HeroInside).empty()) << entry.path();
        // One drag step as the editor makes it: the move, the reader's check, the live checks.
        if (d.Level().objects.empty()) continue;
        const auto e0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            // Steps go 0.05 m right and left in turn, so after 20 the piece is back about where it
            // was. The shared key 1 makes them one drag.
            ASSERT_TRUE(d.Move({PieceId::Object(0)}, {i % 2 ? -0.05f : 0.05f, 0}, 1));
            all = LiveChecks::Run(d.Level());
        }
        const double edit =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - e0).count() / 20;
        if (edit > worstEdit) worstEdit = edit, worstEditName = entry.path().filename().string();
    }
    // Printed on a pass as well, to show how much of the limit is in use.
    std::printf("live checks: slowest shipped level %s, %.3f ms a run; slowest drag step %s, %.3f ms\n",
                worstName.c_str(), worst, worstEditName.c_str(), worstEdit);
#if defined(__SANITIZE_ADDRESS__)
    // 16 ms times 20 allows 320 ms.
    const double frame = 16.0 * 20;  // the sanitizers make everything many times slower
#else
    // Just under one frame at 60 a second, 1000 / 60 = 16.7 ms.
    const double frame = 16.0;
#endif
    EXPECT_LT(worst, frame) << "one frame's worth at most";
    EXPECT_LT(worstEdit, frame) << "one frame's worth at most";
}

}  // namespace
