/*
 * Checks that a level survives the trip from text to document and back, and that what is saved can
 * be loaded and played. The tests load text or files, sometimes edit them, then compare the
 * written text or the error messages, or run the game on the saved file. Override values are
 * judged apart from loading, so a document can load with a bad override and still be refused on
 * saving. Whatever layout the input had, the shipped levels' layout is the one written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/editor/EditorFixture.h"
#include "game/editor/LevelDocument.h"
#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

namespace fs = std::filesystem;
using editor_test::EditorTest;
using game::editor::LevelDocument;
using game::editor::PieceId;

const fs::path LEVELS = fs::path(WEBLINE_SOURCE_DIR) / "content" / "levels";

// Opening a shipped level and saving it untouched gives back the very bytes; so does an undone edit.
TEST_F(EditorTest, EveryShippedLevelSavesByteIdenticalUnedited) {
    // Counts only the levels that reach the edit and undo part; one without objects is compared
    // and then skipped. The fixed total keeps the loop from passing on an empty directory, and has
    // to change when a shipped level with objects is added or removed.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(LEVELS)) {
        if (entry.path().extension() != ".json") continue;
        const std::string original = testing_support::ReadFile(entry.path().string());
        LevelDocument d;
        std::string error, text;
        ASSERT_TRUE(d.Load(original, entry.path().filename().string(), error)) << error;
        EXPECT_TRUE(d.OverrideErrors().empty()) << entry.path() << ": " << d.OverrideErrors().front().message;
        ASSERT_TRUE(d.Save(text, error)) << entry.path() << ": " << error;
        EXPECT_EQ(text, original) << entry.path();
        if (d.Level().objects.empty()) continue;
        ASSERT_TRUE(d.Move({PieceId::Object(0)}, {0.3f, 0}));
        // Without a real change here, the comparison after the undo would prove nothing.
        ASSERT_NE(d.Text(), original);
        ASSERT_TRUE(d.Undo());
        EXPECT_EQ(d.Text(), original) << entry.path() << ": undo did not restore the file";
        ++checked;
    }
    EXPECT_EQ(checked, 63);
}

TEST_F(EditorTest, LoadErrorsAreTheReadersOwn) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"version": 2})", "room.json: version: unsupported version 2 (this build reads version 1)"},
        {R"({"version": 1, "hero": {"position": [0, 0]}, "camera": {"minPos": [0, 0], "maxPos": [0, 1]},
            "objects": [{"template": "Enemies/SwordNormalEnemy"}]})",
         "room.json: objects[0].position: missing"},
        {"{\"version\": 1,", "room.json"},
    };
    for (const Case& c : cases) {
        LevelDocument d;
        std::string error;
        EXPECT_FALSE(d.Load(c.text, "room.json", error));
        // rfind with position 0 tests for a prefix. This lets the last row require just the file
        // name and leave the rest of the parse error open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // A fresh document is called untitled.json, so the name given to the failed Load was not
        // taken over.
        EXPECT_EQ(d.Level().source, "untitled.json") << "a failed load keeps the document it had";
    }
}

TEST_F(EditorTest, SaveRefusesWhatTheTemplatesWouldRejectAndWritesWhatTheReaderReads) {
    // Index 5 names no object, yet the text loads; the fault shows only when the override is
    // checked on saving.
    Open(Room(
        R"(    {"template": "Objects/WoodenCrate", "position": [0, 0.6, 0], "overrides": {"occupant": 5}})"));
    std::string text, error;
    EXPECT_FALSE(doc.Save(text, error));
    EXPECT_EQ(error, "room.json: objects[0].overrides.occupant: needs the index of a placed normal enemy");
    ASSERT_EQ(doc.OverrideErrors().size(), 1u);
    EXPECT_EQ(doc.OverrideErrors()[0].field, "objects[0].overrides.occupant");

    testing_support::TempDir tmp;
    const std::string path = tmp.File("room.json");
    EXPECT_FALSE(doc.SaveFile(path, error));
    EXPECT_FALSE(fs::exists(path)) << "a refused save writes nothing";

    // A null value removes the key. It was the only entry, so the overrides block goes too.
    ASSERT_TRUE(doc.SetProperty(0, "occupant", nullptr, error)) << error;
    ASSERT_TRUE(doc.SaveFile(path, error)) << error;
    EXPECT_FALSE(doc.Dirty());
    LevelDocument again;
    ASSERT_TRUE(again.LoadFile(path, error)) << error;
    EXPECT_EQ(again.Text(), doc.Text());
    EXPECT_FALSE(again.Json()["objects"][0].contains("overrides")) << "an emptied overrides block goes away";
}

TEST_F(EditorTest, AFileInAnotherLayoutIsSavedInTheShippedOneOnceAndForAll) {
    // Spacing and the spare zero in 0.50 are rewritten, while 1.0 stays a float and 4 an integer.
    // The objects section, absent here, is not added.
    Open(
        "{\"version\":1,\"name\":\"间\",\"hero\":{\"position\":[0,0.50,0]},\n"
        "\"camera\":{\"minPos\":[0,0,0],\"maxPos\":[0,4,0]},\"geometry\":[{\"type\":\"box\",\"size\":[4,1.0]}"
        "]}");
    const std::string once = doc.Text();
    EXPECT_EQ(once,
              "{\n  \"version\": 1,\n  \"name\": \"间\",\n  \"hero\": {\"position\": [0, 0.5, 0]},\n"
              "  \"camera\": {\"minPos\": [0, 0, 0], \"maxPos\": [0, 4, 0]},\n"
              "  \"geometry\": [\n    {\"type\": \"box\", \"size\": [4, 1.0]}\n  ]\n}\n");
    game::editor::LevelDocument again;
    std::string error;
    ASSERT_TRUE(again.Load(once, "room.json", error)) << error;
    EXPECT_EQ(again.Text(), once);
}

// Numbers, escapes and unusual keys survive a save, and a saved file saves to itself.
TEST_F(EditorTest, SavedTextIsStableForUnusualValues) {
    Open(R"({"version": 1, "name": "\u00e9t\u00e9 \"quoted\" \\ tab\t", "hero": {"position": [-0.0, 1e-7, 0]},
             "camera": {"minPos": [0, -1e3, 0], "maxPos": [0, 12.000000000000002, 0]},
             "geometry": [{"type": "box", "size": [0.1, 3.3333333333333335], "x-note": {"a b": [[], {}]}}],
             "objects": [{"template": "Objects/WoodenBox", "position": [1, 2], "overrides": {}}]})");
    const std::string once = doc.Text();
    game::editor::LevelDocument again;
    std::string error, twice;
    ASSERT_TRUE(again.Load(once, "room.json", error)) << error;
    ASSERT_TRUE(again.Save(twice, error)) << error;
    EXPECT_EQ(twice, once);
    EXPECT_NE(once.find("\"name\": \"été \\\"quoted\\\" \\\\ tab\\t\""), std::string::npos) << once;
    // The sign of negative zero is kept, and 1e-7 gets a two-digit exponent.
    EXPECT_NE(once.find("[-0.0, 1e-07, 0]"), std::string::npos) << once;
    EXPECT_NE(once.find("\"x-note\": {\"a b\": [[], {}]}"), std::string::npos) << once;
    // The level holds floats, and the float nearest to 12.000000000000002 is 12.
    EXPECT_EQ(again.Level().cameraMaxPos.y, 12.0f);
}

// What the editor saves, the game builds without a complaint.
TEST_F(EditorTest, AnEditedLevelPlaysInTheSim) {
    std::string error;
    // Object 0 of this level has to be a switch door and object 1 something that takes patrol
    // points, or the link and the point below are refused.
    ASSERT_TRUE(doc.LoadFile((LEVELS / "level15.json").string(), error)) << error;
    int gunner = -1, crate = -1, axe = -1;
    ASSERT_TRUE(doc.Place("Enemies/GunNormalEnemy", {4, 6}, &gunner));
    ASSERT_TRUE(doc.SetProperty(gunner, "direction", "Left", error)) << error;
    ASSERT_TRUE(doc.LinkSwitchDoor(0, {1, 1.5f}, error)) << error;
    ASSERT_TRUE(doc.Place("Objects/WoodenCrate", {-3, 8.1f}, &crate));
    // The place given here does not last, because SetOccupant moves the enemy into the crate.
    ASSERT_TRUE(doc.Place("Enemies/AxeNormalEnemy", {0, 0}, &axe));
    ASSERT_TRUE(doc.SetOccupant(crate, axe, error)) << error;
    ASSERT_TRUE(doc.AddPoint(PieceId::Object(1), PieceId::Points::Patrol, -1, {2, 0}, error)) << error;
    testing_support::TempDir tmp;
    const std::string path = tmp.File("level15.json");
    ASSERT_TRUE(doc.SaveFile(path, error)) << error;
    // The exit status is the verdict on the saved file after five seconds of play. The data
    // directory lies inside the temporary one.
    const auto run = testing_support::RunWebline("sim --data-dir " + tmp.File("data") + " --level " + path +
                                                 " --set CountTutorialFinish=3 --seconds 5");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(EditorTest, ANewLevelIsAPlayableRoomInTheShippedLayout) {
    std::string text, error;
    // Nothing was opened, so this saves the document as constructed. Its empty object list is
    // written on one line.
    ASSERT_TRUE(doc.Save(text, error)) << error;
    EXPECT_NE(
        text.find("  \"geometry\": [\n    {\"type\": \"box\", \"position\": [0, -3], \"size\": [11.5, 6]"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("  \"objects\": []\n}\n"), std::string::npos) << text;
    int placed = -1;
    // The enemy lands to the right of the start and so faces Left, and its two coordinates are
    // written as three.
    ASSERT_TRUE(doc.Place("Enemies/GunNormalEnemy", {2, 0}, &placed));
    ASSERT_TRUE(doc.Save(text, error));
    EXPECT_NE(
        text.find("  \"objects\": [\n    {\"template\": \"Enemies/GunNormalEnemy\", \"position\": [2, 0, 0], "
                  "\"overrides\": {\"direction\": \"Left\"}}\n  ]"),
        std::string::npos)
        << text;
}

}  // namespace
