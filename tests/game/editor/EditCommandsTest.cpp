/*
 * Runs the document's editing commands on small JSON rooms and checks what they leave behind. Each
 * test opens a room, calls the document and reads the result back through the JSON tree, the
 * written text, hit testing or the undo history. A successful command adds one undo step unless it
 * continues a drag, and a refused one leaves the document as it was. Pieces are addressed by
 * index, so later checks depend on the order in which earlier lines placed, copied and deleted
 * them.
 */
#include <gtest/gtest.h>

#include "game/editor/EditorFixture.h"
#include "game/editor/LevelDocument.h"

namespace {

using editor_test::EditorTest;
using game::editor::PieceId;
using game::editor::Rect;
using nlohmann::json;
using Points = PieceId::Points;

// The enemy stands at x = 2 with a patrol point one metre to either side, at x = 1 and x = 3. The
// tests below count on these numbers and on its being object 0.
constexpr const char* SWORD_WITH_PATROL =
    R"(    {"template": "Enemies/SwordNormalEnemy", "position": [2, 0, 0], "overrides": {"direction": "Left", "movable": true, "points": [{"position": [1, 0], "delay": 1.2}, {"position": [3, 0], "delay": 1.2}]}})";

// Records the text after each command, then walks back and forth through the record. Eleven
// commands after the start give twelve states, so the undo loop compares states 10 to 0 and the
// redo loop states 1 to 11.
TEST_F(EditorTest, EveryCommandUndoesAndRedoesThroughOneHistory) {
    Open(Room(SWORD_WITH_PATROL));
    const std::string start = doc.Text();
    std::string error;
    int crate = -1, box = -1;
    std::vector<std::string> states{start};
    // The command has already run when its result is passed in, so doc.Text() is the new state.
    // Requiring a change keeps a command that does nothing from passing the undo comparison. A
    // failed ASSERT leaves only this lambda, and the test carries on.
    const auto step = [&](bool ok) {
        ASSERT_TRUE(ok) << error;
        ASSERT_NE(doc.Text(), states.back());
        states.push_back(doc.Text());
    };
    step(doc.Place("Objects/WoodenCrate", {-1, 0.6f}, &crate));
    step(doc.Move({PieceId::Object(0)}, {0.5f, 0}));
    step(doc.Rotate({PieceId::Geometry(1)}, 15));
    step(doc.FlipFacing({PieceId::Object(0)}));
    // The copy goes to the end of the list, so crate still names the original in SetOccupant
    // below.
    step(doc.Duplicate({PieceId::Object(crate)}, {1, 0}));
    step(doc.SetProperty(0, "maxHealth", 3, error));
    step(doc.AddBox({{-2, 3}, {0, 3.5f}}, &box));
    step(doc.AddPolygon({{1, 5}, {3, 5}, {3, 7}}, error));
    step(doc.AddPoint(PieceId::Object(0), Points::Patrol, 1, {4, 0}, error));
    step(doc.SetOccupant(crate, 0, error));
    // This box is geometry 4, behind the room's own four, and the polygon is geometry 5. Deleting
    // from the middle means undo has to put the box back in its old place, not at the end.
    step(doc.Delete({PieceId::Geometry(box)}));
    const int n = static_cast<int>(states.size());
    for (int i = n - 2; i >= 0; --i) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Text(), states[static_cast<size_t>(i)]) << "undo to step " << i;
    }
    EXPECT_FALSE(doc.CanUndo());
    for (int i = 1; i < n; ++i) {
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Text(), states[static_cast<size_t>(i)]) << "redo to step " << i;
    }
    EXPECT_FALSE(doc.CanRedo());
    // A new edit after an undo drops what could have been redone.
    doc.Undo();
    ASSERT_TRUE(doc.Move({PieceId::Hero()}, {0.5f, 0}));
    EXPECT_FALSE(doc.CanRedo());
}

// The hero starts at x = -4, so an enemy at 2 must turn Left and one at -4.5 Right. A box has no
// facing and gets no overrides block.
TEST_F(EditorTest, APlacedEnemyFacesTheStartInOneStep) {
    Open(Room());
    int right = -1, left = -1, box = -1;
    ASSERT_TRUE(doc.Place("Enemies/GunNormalEnemy", {2, 0}, &right));
    ASSERT_TRUE(doc.Place("Enemies/SwordNormalEnemy", {-4.5f, 0}, &left, {{"movable", true}}));
    ASSERT_TRUE(doc.Place("Objects/WoodenBox", {0, 0.45f}, &box));
    EXPECT_EQ(Obj(right)["overrides"].dump(), R"({"direction":"Left"})");
    // The caller's override comes first and the facing after it; the order can be compared because
    // this JSON type keeps keys as inserted.
    EXPECT_EQ(Obj(left)["overrides"].dump(), R"({"movable":true,"direction":"Right"})");
    EXPECT_FALSE(Obj(box).contains("overrides"));
    // Refused placements must not enter the history. Three placements succeeded, so two undos
    // leave one object; an extra step for a facing or a refusal would leave more.
    EXPECT_FALSE(doc.Place("Enemies/GunNormalEnemy", {2, 0}, nullptr, {{"maxHealth", "many"}}));
    EXPECT_FALSE(doc.Place("Enemies/NoSuchEnemy", {2, 0}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Json()["objects"].size(), 1u) << "each placement, facing included, is one step";
}

TEST_F(EditorTest, ADragIsOneStepAndMovesAnEnemyWithItsPatrol) {
    Open(Room(SWORD_WITH_PATROL));
    const uint64_t rev = doc.Revision();
    // The last argument is a drag key: moves of the same pieces under the same key merge into one
    // step. Ten moves of 0.1f must land on exactly 3, with no rounding residue in the file.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(doc.Move({PieceId::Object(0)}, {0.1f, 0}, 7));
    EXPECT_GT(doc.Revision(), rev);
    EXPECT_EQ(Obj(0)["position"].dump(), "[3,0,0]");
    EXPECT_EQ(Obj(0)["overrides"]["points"][0]["position"].dump(), "[2,0]")
        << "patrol points are level positions";
    EXPECT_EQ(Obj(0)["overrides"]["points"][1]["position"].dump(), "[4,0]");
    // A new key starts a new step, so x goes 3.1, 3, 2 over the two undos.
    ASSERT_TRUE(doc.Move({PieceId::Object(0)}, {0.1f, 0}, 8));  // the next drag
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Obj(0)["position"].dump(), "[2,0,0]") << "ten moves of one drag undo together";
    // The same key for other pieces is another step.
    ASSERT_TRUE(doc.Move({PieceId::Object(0)}, {0.1f, 0}, 5));
    ASSERT_TRUE(doc.Move({PieceId::Hero()}, {0.1f, 0}, 5));
    // Takes back only the hero's move although both used key 5, so the enemy keeps its 2.1.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Obj(0)["position"].dump(), "[2.1,0,0]");
    ASSERT_TRUE(doc.Undo());
    // One patrol point dragged alone.
    ASSERT_TRUE(doc.Move({PieceId::Object(0).Point(Points::Patrol, 1)}, {0.25f, 0}, 9));
    EXPECT_EQ(Obj(0)["overrides"]["points"][1]["position"].dump(), "[3.25,0]");
    EXPECT_EQ(Obj(0)["position"].dump(), "[2,0,0]");
}

TEST_F(EditorTest, EditsTheReaderWouldRefuseChangeNothing) {
    Open(Room("", R"(,
    {"type": "polygon", "position": [0, 2], "points": [[0, 0], [2, 0], [2, 2], [0, 2]]})"));
    const std::string before = doc.Text();
    // In the first attempt below, point 1 goes from (2, 0) to (-1, 1). The edge from there to (2,
    // 2) meets the closing edge x = 0 at y = 1.33, so the outline crosses itself.
    std::string error;
    // Dragging a corner across the opposite edge would make the outline cross itself.
    EXPECT_FALSE(doc.Move({PieceId::Geometry(4).Point(Points::Outline, 1)}, {-3, 1}));
    // The three points lie on the line y = x. The error names index 5, the place the new polygon
    // would have taken.
    EXPECT_FALSE(doc.AddPolygon({{0, 0}, {1, 1}, {2, 2}}, error));
    EXPECT_EQ(error, "room.json: geometry[5].points: the outline encloses no area");
    EXPECT_FALSE(doc.SetField("theme", "jungle", error));
    EXPECT_EQ(error,
              "room.json: theme: unknown theme \"jungle\" (known: rooftops, warehouse, laboratory, sewer)");
    EXPECT_FALSE(doc.Move({PieceId::Hero()}, {20000, 0}));
    EXPECT_EQ(doc.Text(), before);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(EditorTest, PropertiesAreCheckedByTheTemplateThatReadsThem) {
    Open(Room(R"(    {"template": "Enemies/AxeNormalEnemy", "position": [2, 0, 0]},
    {"template": "Objects/TimedWall", "position": [0, 2, 0]},
    {"template": "Objects/WoodBridge", "position": [0, 4, 0]})"));
    struct Case {
        int object;
        const char* key;
        json value;
        const char* message;  // empty: accepted
    } cases[] = {
        {0, "maxHealth", 3, ""},
        {0, "maxHealth", "lots", "room.json: objects[0].overrides.maxHealth: expected an integer"},
        {0, "movable", "yes", "room.json: objects[0].overrides.movable: expected true or false"},
        {0, "direction", "Up", "room.json: objects[0].overrides.direction: expected \"Left\" or \"Right\""},
        {0, "inWoodenCrate", 1, "room.json: objects[0].overrides.inWoodenCrate: expected true or false"},
        {1, "lifetime", 2.5, ""},
        {1, "lifetime", json::array({1}), "room.json: objects[1].overrides.lifetime: expected a number"},
        {2, "count", 0, "room.json: objects[2].overrides.count: expected a whole number from 1 to 64"},
        {2, "count", 12, ""},
    };
    // The rows share one document, so accepted values stay for later rows. CheckField and
    // SetProperty must give the same verdict on the same value.
    for (const Case& c : cases) {
        const std::string before = doc.Text();
        const std::string field = "objects[" + std::to_string(c.object) + "].overrides." + c.key;
        EXPECT_EQ(doc.CheckField(field, c.value), c.message) << field;
        std::string error;
        // With an empty message *c.message is the terminating zero, so success is expected and
        // error has to stay empty.
        EXPECT_EQ(doc.SetProperty(c.object, c.key, c.value, error), !*c.message) << field;
        EXPECT_EQ(error, c.message);
        if (*c.message) {
            EXPECT_EQ(doc.Text(), before) << field << ": a refused value changes nothing";
        }
    }
    EXPECT_EQ(Obj(2)["overrides"]["count"], 12);
    EXPECT_TRUE(doc.OverrideErrors().empty());
}

// A link is held at both ends, occupant on the crate and inWoodenCrate on the enemy. Since
// occupant is an index, each change to the object list has to keep it pointing at the same enemy.
TEST_F(EditorTest, LinksFollowDeletesAndDuplicates) {
    Open(Room(R"(    {"template": "Enemies/SwordNormalEnemy", "position": [-2, 0, 0]},
    {"template": "Enemies/AxeNormalEnemy", "position": [3, 2, 0]},
    {"template": "Objects/WoodenCrate", "position": [3, 0.6, 0]})"));
    std::string error;
    EXPECT_FALSE(doc.SetOccupant(0, 1, error));
    EXPECT_EQ(error, "room.json: objects[0].overrides.occupant: only a wooden crate has an occupant");
    ASSERT_TRUE(doc.SetOccupant(2, 1, error)) << error;
    EXPECT_EQ(Obj(2)["overrides"]["occupant"], 1);
    EXPECT_EQ(Obj(1)["overrides"]["inWoodenCrate"], true);
    EXPECT_EQ(Obj(1)["position"].dump(), "[3,0,0]") << "the enemy goes inside its crate";

    // A copy of crate and occupant together links the copies.
    game::editor::Selection made;
    ASSERT_TRUE(doc.Duplicate({PieceId::Object(1), PieceId::Object(2)}, {-4, 0}, &made));
    ASSERT_EQ(made.size(), 2u);
    // Copies go to the end in list order: enemy 1 becomes 3 and crate 2 becomes 4, so the new
    // crate must point to 3, not 1.
    EXPECT_EQ(Obj(4)["overrides"]["occupant"], 3);
    // The crate copied alone comes empty.
    ASSERT_TRUE(doc.Duplicate({PieceId::Object(2)}, {0, 3}));
    // The link was the crate's only override, so the whole block goes with it.
    EXPECT_FALSE(Obj(5).contains("overrides"));

    // Deleting the first enemy renumbers the links behind it.
    ASSERT_TRUE(doc.Delete({PieceId::Object(0)}));
    // All indices drop by one: crate 2 is now 1 with occupant 0, and crate 4 is now 3 with
    // occupant 2.
    EXPECT_EQ(Obj(1)["overrides"]["occupant"], 0);
    EXPECT_EQ(Obj(3)["overrides"]["occupant"], 2);
    // Deleting a crate lets its enemy stand free.
    ASSERT_TRUE(doc.Delete({PieceId::Object(1)}));
    EXPECT_FALSE(Obj(0).contains("overrides"));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(doc.OverrideErrors().empty()) << doc.OverrideErrors().front().message;
}

TEST_F(EditorTest, SwitchDoorLinkIsTheDoorsPlaceAndAHandle) {
    Open(Room(R"(    {"template": "Objects/SwitchDoor", "position": [-1.5, 1.5, 0]})"));
    EXPECT_EQ(doc.Position(PieceId::Object(0).Point(Points::Door, 0)).x, 0.5f) << "the template's own place";
    std::string error;
    ASSERT_TRUE(doc.LinkSwitchDoor(0, {2.5f, 2}, error)) << error;
    // The target is a level position but the file stores an offset from the switch at (-1.5, 1.5):
    // 2.5 + 1.5 = 4 and 2 - 1.5 = 0.5.
    EXPECT_EQ(Obj(0)["overrides"]["doorOffset"].dump(), "[4,0.5]");
    const PieceId door = doc.HitTest({2.5f, 2}, 0.2f, {PieceId::Object(0)});
    ASSERT_EQ(door, PieceId::Object(0).Point(Points::Door, 0));
    ASSERT_TRUE(doc.Move({door}, {0.5f, 0}));
    EXPECT_EQ(Obj(0)["overrides"]["doorOffset"].dump(), "[4.5,0.5]");
    EXPECT_FALSE(doc.LinkSwitchDoor(1, {0, 0}, error));
}

TEST_F(EditorTest, HitTestBoxSelectAndSnap) {
    Open(Room(SWORD_WITH_PATROL, R"(,
    {"type": "box", "position": [0, 3], "size": [2, 0.5], "palette": "platform"})"));
    EXPECT_EQ(doc.HitTest({2, 1}, 0.05f), PieceId::Object(0)) << "an enemy stands on its position";
    EXPECT_EQ(doc.HitTest({-4, 0.5f}, 0.05f), PieceId::Hero());
    EXPECT_EQ(doc.HitTest({0.9f, 3}, 0.05f), PieceId::Geometry(4));
    EXPECT_EQ(doc.HitTest({0, -1}, 0.05f), PieceId::Geometry(0));
    EXPECT_FALSE(doc.HitTest({0, 6}, 0.05f));
    // Patrol handles are hit only when their enemy is selected.
    EXPECT_EQ(doc.HitTest({3, 0}, 0.2f, {PieceId::Object(0)}), PieceId::Object(0).Point(Points::Patrol, 1));

    // A piece has to lie wholly inside to be picked. The rectangle dips into the floor, whose top
    // is y = 0, but the floor reaches far beyond it. Geometry comes before objects in the result.
    const auto picked = doc.BoxSelect({{-1.5f, -0.5f}, {3, 4}});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], PieceId::Geometry(4));
    EXPECT_EQ(picked[1], PieceId::Object(0));

    // The grid, unless an edge of another piece is within reach.
    EXPECT_EQ(doc.Snap({0.37f, 5.12f}, 0.25f, 0.1f).x, 0.25f);
    // 5.12 / 0.25 = 20.48 rounds to 20 grid steps, which is 5.
    EXPECT_EQ(doc.Snap({0.37f, 5.12f}, 0.25f, 0.1f).y, 5.0f);
    // The platform spans x -1 to 1 and y 2.75 to 3.25, so both coordinates are within 0.1 of an
    // edge. The grid alone would put y at 3.5.
    const auto onEdge = doc.Snap({1.07f, 3.3f}, 0.5f, 0.1f);
    EXPECT_EQ(onEdge.x, 1.0f) << "the platform's right edge";
    EXPECT_EQ(onEdge.y, 3.25f) << "its top";
    EXPECT_EQ(doc.Snap({1.07f, 3.3f}, 0.5f, 0.1f, {PieceId::Geometry(4)}).x, 1.0f) << "the grid when ignored";
    // 1.77 is 0.03 below the body's top. With the enemy ignored, the half-metre grid takes it to
    // 2.
    EXPECT_EQ(doc.Snap({2.37f, 1.77f}, 0.5f, 0.1f).y, 1.8f) << "the top of the enemy's body";
    EXPECT_EQ(doc.Snap({2.37f, 1.77f}, 0.5f, 0.1f, {PieceId::Object(0)}).y, 2.0f);
}

}  // namespace
