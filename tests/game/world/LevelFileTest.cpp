/*
 * Follows a level from JSON text to scene objects. LevelReader turns text or a parsed document
 * into a LevelFile, or into an error that names the source and the field; LevelCatalog maps
 * template names to files and serves the levels read from them; LevelBuilder creates the objects,
 * calling the registered template factories. Catalog and template registrations are shared between
 * tests, so a test clears or registers what it relies on first. Tests that build a scene also keep
 * a TestRuntime alive while they do so.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/common/LayerGame.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalog.h"
#include "game/levels/LevelReader.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "support/TestRuntime.h"

using game::LevelCatalog;
using game::LevelFile;
using game::LevelReader;
using nlohmann::json;

namespace {

// A label for error messages: the documents given this name are made in memory, so expected
// messages begin with this path although nothing is read from it.
const char* SOURCE = "content/levels/level12.json";

// Parses a new document at each call, so a test may damage its copy freely. It mixes the allowed
// forms: box and polygon, palette name and colour, layer by name and by number, positions of two
// and three numbers, objects with and without overrides. Other tests address the entries by index,
// so adding at the end is harmless but reordering is not.
json ValidLevel() {
    return json::parse(R"({
      "version": 1,
      "hero": {"position": [0, 0, 0], "rotation": [0, 90, 0]},
      "camera": {"minPos": [0, 0], "maxPos": [0, 30]},
      "geometry": [
        {"type": "box", "position": [0, -0.5], "size": [13, 1], "tag": "Ground", "layer": "Default", "palette": "ground"},
        {"type": "polygon", "position": [3, 0], "points": [[0, 0], [2, 0], [2, 2]], "color": "#ff8000", "layer": 3}
      ],
      "objects": [
        {"template": "Test/Probe", "position": [1, 2], "overrides": {"health": 7, "patrol": [[0, 0], [4, 0]]}},
        {"template": "Test/Probe", "position": [-1, 5, 0.5], "rotation": [0, 180, 0]}
      ]
    })");
}

// Records a failure if the document is accepted, then returns the message in either case, so the
// caller's comparison still reports what came out.
std::string ErrorOf(const json& doc) {
    LevelFile out;
    std::string error;
    EXPECT_FALSE(LevelReader::FromJson(doc, SOURCE, out, error));
    return error;
}

// A placed object that reads its overrides in its factory, and counts as an enemy.
struct Probe : game::BaseEnemy {
    int health = 1;
    bool awake = false;
    void SetWakeUp(bool w) override { awake = w; }
    void SetCanAttack(bool) override {}
};

// The factory runs inside LevelBuilder::Build, the only time when CurrentOverrides holds the
// placed object's values. It therefore copies the number into the probe and keeps no reference to
// the JSON. In ValidLevel the first object yields 7; the second has no such key and falls back to
// 1.
void RegisterProbe() {
    engine::Resources::Register("Test/Probe", [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Probe", parent);
        auto* p = go->AddComponent<Probe>();
        const json& o = game::LevelBuilder::CurrentOverrides();
        p->health = o.value("health", 1);
        return go;
    });
}

}  // namespace

TEST(LevelFiles, EveryLevelFileLoadsValidatesAndIsAClosedRoom) {
    // CheckTemplates below asks Resources::Exists about the template names a level places, so
    // enemies, bosses and objects must be registered before the loop.
    game::EnemyTemplates::Register();
    game::BossTemplates::Register();
    game::ObjectTemplates::Register();
    LevelCatalog::Clear();
    LevelCatalog::Prepare();
    // Sixty numbered levels and three tutorials.
    ASSERT_EQ(LevelCatalog::TemplateNames().size(), 63u);
    for (const std::string& name : LevelCatalog::TemplateNames()) {
        SCOPED_TRACE(name);
        std::string error;
        auto level = LevelCatalog::Get(name, error);
        ASSERT_TRUE(level) << error;
        EXPECT_TRUE(LevelReader::CheckTemplates(*level, &engine::Resources::Exists, error)) << error;
        const engine::Vec3 hero = level->heroPosition;
        // The limits bound the camera, not the hero. The camera starts 5 above the hero, kept
        // 2.4 inside its limits; the hero's start must be in that first view.
        EXPECT_LE(level->cameraMinPos.y, level->cameraMaxPos.y);
        // For a hero at y 0 and limits 0 to 30 this gives min(max(5, 2.4), 27.6) = 5, so the hero
        // must lie between -6 and 13. When the limits are less than 4.8 apart the upper one wins:
        // limits 0 to 4 give min(5, 1.6) = 1.6.
        const float camera =
            std::min(std::max(hero.y + 5, level->cameraMinPos.y + 2.4f), level->cameraMaxPos.y - 2.4f);
        EXPECT_GE(hero.y, camera - 11);
        EXPECT_LE(hero.y, camera + 8);
        // Closed: something below, above, left and right of the hero.
        bool floor = false, ceiling = false, left = false, right = false;
        for (const LevelFile::Shape& s : level->geometry) {
            // Boxes alone count here, so a room whose wall is a polygon does not pass as closed.
            if (s.kind != game::LevelFile::ShapeKind::Box) continue;
            const float x0 = s.position.x - s.size.x / 2, x1 = s.position.x + s.size.x / 2;
            const float y0 = s.position.y - s.size.y / 2, y1 = s.position.y + s.size.y / 2;
            // A box is a floor or ceiling only if the hero's x lies within its width, and a wall
            // only if the hero's y lies within its height. A box lying off to the side and below
            // therefore closes nothing.
            const bool spansX = x0 <= hero.x && x1 >= hero.x, spansY = y0 <= hero.y && y1 >= hero.y;
            // The small tolerance accepts a top that is level with the hero's position: a box at y
            // -0.5 with height 1 has its top at 0 and is a floor for a hero at 0. A box that
            // encloses the hero counts as none of the four.
            floor |= spansX && y1 <= hero.y + 1e-4f;
            ceiling |= spansX && y0 > hero.y;
            left |= spansY && x1 < hero.x;
            right |= spansY && x0 > hero.x;
        }
        EXPECT_TRUE(floor && ceiling && left && right);
    }
    std::string error;
    // One past the last numbered level: Get must return null and name the template, not serve a
    // neighbouring level.
    EXPECT_FALSE(LevelCatalog::Get("Levels/Level61", error));
    EXPECT_EQ(error, "no level file for template \"Levels/Level61\"");
}

// Every level has enemies from the enemy or boss templates, each standing on the top of a floor or ledge, or
// of a row of ground boxes or a plank bridge placed in the level; tutorials hold one sword enemy; later
// levels bring more enemies and the harder kinds.
TEST(LevelFiles, EveryLevelPlacesEnemiesOnSurfaces) {
    LevelCatalog::Clear();
    LevelCatalog::Prepare();
    // Holds the default sizes and counts of ground box rows and bridges, needed for placed objects
    // that do not override them.
    std::ifstream settings(engine::Resources::ContentPath("settings/objects.json"));
    const json objects = json::parse(settings);
    // Returns the enemy templates of one level in file order, repeats included, and checks on the
    // way that each enemy stands on something. It uses EXPECT and an explicit return, because
    // gtest's ASSERT macros return without a value and do not compile in a lambda that returns a
    // vector.
    auto enemiesOf = [&objects](const std::string& name) {
        std::string error;
        auto level = LevelCatalog::Get(name, error);
        EXPECT_TRUE(level) << error;
        std::vector<std::string> kinds;
        if (!level) return kinds;
        for (const LevelFile::Object& o : level->objects) {
            // rfind with position 0 can only match at the start, which makes it a prefix test.
            // Anything that is neither enemy nor boss is skipped.
            if (o.templateName.rfind("Enemies/", 0) != 0 && o.templateName.rfind("Bosses/", 0) != 0) continue;
            kinds.push_back(o.templateName);
            bool onTop = false;
            // The enemy's x must lie over the box and its y must equal the box's top edge to
            // within 0.001. On a box at (0, -0.5) of size 13 by 1, that means x from -6.5 to 6.5
            // and y 0.
            for (const LevelFile::Shape& s : level->geometry)
                onTop |= s.kind == LevelFile::ShapeKind::Box &&
                         std::abs(s.position.x - o.position.x) <= s.size.x / 2 &&
                         std::abs(s.position.y + s.size.y / 2 - o.position.y) < 1e-3f;
            // Rows of ground boxes and wood bridges are floors too: an enemy may stand on one to be
            // dropped.
            for (const LevelFile::Object& f : level->objects) {
                const bool row = f.templateName == "Objects/GroundBoxRow",
                           bridge = f.templateName == "Objects/WoodBridge";
                if (!row && !bridge) continue;
                // The settings must contain these keys: operator[] on a const json has no defined
                // result for a missing key, unlike value(), which takes a default.
                const json& set = objects[row ? "groundBox" : "woodBridge"];
                // value() returns a copy, and binding it to a const reference keeps that copy
                // alive to the end of the loop body.
                const json& piece = f.overrides->value(row ? "size" : "plank", set[row ? "size" : "plank"]);
                // Boxes in a row touch, so the step is their width; planks add the gap between
                // them. The row is centred on its position: ten planks 0.5 wide with a gap of 0.1
                // reach 10 * 0.6 / 2 = 3 units to each side.
                const float step = piece[0].get<float>() + (row ? 0.0f : set["gap"].get<float>());
                const int count = f.overrides->value("count", set["count"].get<int>());
                onTop |= std::abs(f.position.x - o.position.x) <= step * static_cast<float>(count) / 2 &&
                         std::abs(f.position.y + piece[1].get<float>() / 2 - o.position.y) < 1e-3f;
            }
            EXPECT_TRUE(onTop) << name << ": " << o.templateName << " at " << o.position.x << ", "
                               << o.position.y;
        }
        return kinds;
    };
    for (int n = 1; n <= 3; ++n) {
        const auto kinds = enemiesOf("LevelsTutorial/Level" + std::to_string(n));
        EXPECT_EQ(kinds, std::vector<std::string>{"Enemies/SwordNormalEnemy"}) << n;
    }
    // The two comparisons use different ranges. Kinds are split into levels 1 to 10 and all later
    // ones, while enemy counts set levels 1 to 10 against 51 to 60, ten levels each, so that the
    // plain sums can be compared.
    std::set<std::string> early, late;
    size_t first = 0, last = 0;
    for (int n = 1; n <= 60; ++n) {
        const auto kinds = enemiesOf("Levels/Level" + std::to_string(n));
        EXPECT_FALSE(kinds.empty()) << n;
        (n <= 10 ? early : late).insert(kinds.begin(), kinds.end());
        if (n <= 10) first += kinds.size();
        if (n > 50) last += kinds.size();
    }
    EXPECT_FALSE(early.count("Enemies/BombNormalEnemy") || early.count("Enemies/ShieldNormalEnemy"));
    EXPECT_GT(late.size(), early.size());
    EXPECT_GT(last, first);
}

// A template name must match exactly one spelling. Numbers out of range, a leading zero, trailing
// characters, a missing number and an unknown prefix all give an empty path, which callers can
// tell from a real one.
TEST(LevelFiles, FileNamesFollowTheTemplateNames) {
    EXPECT_EQ(LevelCatalog::FileFor("Levels/Level12"), "levels/level12.json");
    EXPECT_EQ(LevelCatalog::FileFor("LevelsTutorial/Level3"), "levels/tutorial3.json");
    for (const char* bad : {"Levels/Level0", "Levels/Level61", "Levels/Level012", "LevelsTutorial/Level4",
                            "Levels/Level1x", "Levels/Level", "Other/Level1"})
        EXPECT_EQ(LevelCatalog::FileFor(bad), "") << bad;
}

TEST(LevelFiles, ValidFileReadsEveryField) {
    LevelFile out;
    std::string error;
    ASSERT_TRUE(LevelReader::FromJson(ValidLevel(), SOURCE, out, error)) << error;
    EXPECT_EQ(out.cameraMaxPos.y, 30);
    ASSERT_EQ(out.geometry.size(), 2u);
    // The box names its colour through the palette entry "ground"; the polygon below gives its
    // colour directly as hex digits.
    EXPECT_EQ(out.geometry[0].color, 0x5b5f6au);
    EXPECT_EQ(out.geometry[1].kind, LevelFile::ShapeKind::Polygon);
    EXPECT_EQ(out.geometry[1].color, 0xff8000u);
    EXPECT_EQ(out.geometry[1].layer, 3);
    // The polygon in the document has no tag, so this is the reader's default.
    EXPECT_EQ(out.geometry[1].tag, "Ground");
    ASSERT_EQ(out.objects.size(), 2u);
    EXPECT_EQ((*out.objects[0].overrides)["health"], 7);
    // Absent overrides become an empty object, not null. Factories depend on that, because value()
    // throws when called on a null JSON value.
    EXPECT_TRUE(out.objects[1].overrides->is_object());
    EXPECT_FLOAT_EQ(out.objects[1].position.z, 0.5f);
}

TEST(LevelFiles, BadFilesNameTheFileAndTheField) {
    // Each case makes a single change to a valid document, so the field named in the message is
    // the only one at fault. The whole message is compared, which fixes its wording and the form
    // of the field path, such as geometry[1].points[2].
    struct Case {
        const char* pointer;  // JSON pointer to change
        json value;           // null removes the field
        const char* expected;
    } cases[] = {
        {"/version", nullptr, "version: missing or not an integer"},
        {"/version", 2, "version: unsupported version 2 (this build reads version 1)"},
        {"/hero", nullptr, "hero: missing or not an object"},
        {"/hero/position", json::array({0}),
         "hero.position: expected an array of 2 or 3 numbers from -10000 to 10000"},
        {"/hero/rotation", json::array({0, 90}),
         "hero.rotation: expected an array of 3 numbers from -3600 to 3600"},
        {"/camera/maxPos", nullptr, "camera.maxPos: missing"},
        {"/camera/maxPos", json::array({0, -5}), "camera.maxPos: lies below camera.minPos"},
        {"/theme", "space", "theme: unknown theme \"space\" (known: rooftops, warehouse, laboratory, sewer)"},
        {"/theme", 3, "theme: expected a string"},
        {"/geometry", json::object(), "geometry: expected an array"},
        {"/geometry/1/type", "circle",
         "geometry[1].type: unknown shape type \"circle\" (expected \"box\" or \"polygon\")"},
        {"/geometry/0/size", json::array({-1, 1}), "geometry[0].size: width and height must be positive"},
        {"/geometry/0/size", nullptr, "geometry[0].size: missing"},
        {"/geometry/1/points", json::array({json::array({0, 0}), json::array({1, 1})}),
         "geometry[1].points: expected an array of at least 3 points"},
        {"/geometry/1/points/2", json::array({1, "a"}),
         "geometry[1].points[2]: expected an array of 2 numbers from -10000 to 10000"},
        {"/geometry/1/points", json::array({json::array({0, 0}), json::array({1, 1}), json::array({2, 2})}),
         "geometry[1].points: the outline encloses no area"},
        {"/geometry/1/color", "orange",
         "geometry[1].color: expected a colour like \"#5b5f6a\", got \"orange\""},
        {"/geometry/0/palette", "lava", "geometry[0].palette: unknown palette name \"lava\""},
        {"/geometry/1/layer", 32, "geometry[1].layer: layer must be 0 to 31, got 32"},
        {"/geometry/0/layer", "Water", "geometry[0].layer: unknown layer \"Water\""},
        {"/objects/1/template", nullptr, "objects[1].template: expected a template name"},
        {"/objects/0/position", nullptr, "objects[0].position: missing"},
        {"/objects/0/overrides", json::array(), "objects[0].overrides: expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so changes do not add up.
        json doc = ValidLevel();
        const json::json_pointer ptr(c.pointer);
        // Null cannot be tested as a field's value, since it stands for removal here. Erasing by
        // key works only on objects, so a null case has to point at a member of an object and not
        // at an array element. Assigning through the pointer also adds members the document lacks,
        // as the theme cases need.
        if (c.value.is_null())
            doc[ptr.parent_pointer()].erase(ptr.back());
        else
            doc[ptr] = c.value;
        EXPECT_EQ(ErrorOf(doc), std::string(SOURCE) + ": " + c.expected) << c.pointer;
    }
    // With no field to point at, the message uses "(root)" as its path.
    EXPECT_EQ(ErrorOf(json::array()), std::string(SOURCE) + ": (root): expected an object");
}

// Each of these crashed, hung or exhausted the game before the reader refused it.
TEST(LevelFiles, NumbersBeyondTheLimitsNestingAndRunawaySizesAreRefused) {
    // Repeats the opening text n times, then the inner text, then the closing text: deep("[", "]",
    // 2) gives [[]], and two levels of {"a": around 1 give {"a":{"a":1}}. The result is text
    // because the limit has to stop the parser itself.
    const auto deep = [](const char* open, const char* close, int n, const char* inner = "") {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        s += inner;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    // A valid document cut off after a comma. Each case appends one last member and the closing
    // brace, so what it appends is the only thing wrong.
    const std::string head =
        R"({"version":1,"hero":{"position":[0,0]},"camera":{"minPos":[0,0],"maxPos":[0,1]},)";
    // Joins n copies of an item into a JSON array. Called with 129 and 513, each one more than the
    // limit in the expected message.
    auto many = [](const std::string& item, size_t n) {
        std::string s = "[";
        for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + item;
        return s + "]";
    };
    std::string points = "[";
    // Points on the unit circle. The last angle is 64 * 0.0966 = 6.18, just short of a full turn,
    // so the outline neither crosses itself nor repeats a point and only its 65 points can be
    // refused.
    for (int i = 0; i < 65; ++i)
        points += fmt::format("{}[{},{}]", i ? "," : "", std::cos(i * 0.0966), std::sin(i * 0.0966));
    points += "]";
    // The value 1e39 is a valid double but too large for a float, so it has to be caught before it
    // is narrowed; 1e19 fits a float and is caught by the size limit alone. In the crossing
    // outline, edge 0 runs from (0,0) to (4,4) and edge 2 from (4,0) to (0,2); they meet at x =
    // 4/3. The large layer is the highest unsigned 64-bit number, and the message must print it
    // unchanged.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {head + R"("geometry":[{"type":"box","position":[1e39,0],"size":[1,1]}]})",
         "geometry[0].position: expected an array of 2 or 3 numbers from -10000 to 10000"},
        {head + R"("geometry":[{"type":"box","rotation":1e39,"size":[1,1]}]})",
         "geometry[0].rotation: expected a number from -3600 to 3600"},
        {head + R"("geometry":[{"type":"box","size":[1e39,1]}]})",
         "geometry[0].size: expected an array of 2 numbers from -1000 to 1000"},
        {head + R"("geometry":[{"type":"box","size":[1e19,1]}]})",
         "geometry[0].size: expected an array of 2 numbers from -1000 to 1000"},
        {head + R"("geometry":[{"type":"polygon","points":[[0,0],[1e39,0],[0,1]]}]})",
         "geometry[0].points[1]: expected an array of 2 numbers from -10000 to 10000"},
        {head + R"("geometry":[{"type":"polygon","points":[[0,0],[4,4],[4,0],[0,2]]}]})",
         "geometry[0].points: the outline crosses itself (edge from point 0 and edge from point 2)"},
        {head + R"("geometry":[{"type":"polygon","points":)" + points + "}]}",
         "geometry[0].points: 65 points, at most 64 allowed (split the outline)"},
        {head + R"("objects":[{"template":"Levels/Level1","position":[0,0]}]})",
         "objects[0].template: \"Levels/Level1\" is a level; a level cannot be placed in a level"},
        {head + R"("objects":)" + many(R"({"template":"Test/Probe","position":[0,0]})", 129) + "}",
         "objects: 129 objects, at most 128 allowed"},
        {head + R"("geometry":)" + many(R"({"type":"box","size":[1,1]})", 513) + "}",
         "geometry: 513 pieces, at most 512 allowed"},
        {head + R"("geometry":[{"type":"box","size":[1,1],"palette":)" + deep("[", "]", 100000) + "}]}",
         "(root): nested deeper than 32 arrays and objects"},
        {head + R"("geometry":[{"type":"box","size":[1,1],"layer":)" + deep("[", "]", 10000) + "}]}",
         "(root): nested deeper than 32 arrays and objects"},
        {head + R"("objects":[{"template":"T","position":[0,0],"overrides":{"a":)" +
             deep("{\"a\":", "}", 100000, "1") + "}}]}",
         "(root): nested deeper than 32 arrays and objects"},
        {head + R"("geometry":[{"type":"box","layer":18446744073709551615,"size":[1,1]}]})",
         "geometry[0].layer: layer must be 0 to 31, got 18446744073709551615"},
    };
    // Goes through Parse, not FromJson, because the nesting limit applies while text is being
    // read. The nested cases expect a root error and not one about palette or layer, so depth is
    // judged before the fields are.
    for (const auto& c : cases) {
        LevelFile out;
        std::string error;
        EXPECT_FALSE(LevelReader::Parse(c.text, SOURCE, out, error)) << c.expected;
        EXPECT_EQ(error, std::string(SOURCE) + ": " + c.expected);
    }
    // A number beyond double range is a JSON error, named as one (it used to throw).
    LevelFile out;
    std::string error;
    EXPECT_FALSE(
        LevelReader::Parse(head + R"("geometry":[{"type":"box","size":[1e400,1]}]})", SOURCE, out, error));
    // Only the beginning is compared, since the rest of the message is free to carry the parser's
    // own wording.
    EXPECT_EQ(error.rfind(std::string(SOURCE) + ": invalid JSON", 0), 0u) << error;
}

TEST(LevelFiles, BrokenJsonAndMissingFilesNameTheFile) {
    LevelFile out;
    std::string error;
    EXPECT_FALSE(LevelReader::Parse("{\"version\": 1,", SOURCE, out, error));
    EXPECT_EQ(error.rfind(SOURCE, 0), 0u) << error;
    // ReadFile takes the path to open and, separately, the name to show. The error must use the
    // second, so the two differ here.
    EXPECT_FALSE(
        LevelReader::ReadFile("/nonexistent/level99.json", "content/levels/level99.json", out, error));
    EXPECT_EQ(error.rfind("content/levels/level99.json: cannot be read", 0), 0u) << error;
}

// FromJson accepts unknown template names, since it looks at the document alone; comparing them
// with the registered templates is the job of CheckTemplates. Build refuses them as well and
// returns null instead of a room with a gap.
TEST(LevelFiles, UnknownTemplateIsNamedWithItsIndex) {
    json doc = ValidLevel();
    doc["objects"] = json::array();
    // Three good objects come first, so the expected index 3 shows that the position in the list
    // is reported. In nlohmann's braces, a list of pairs that start with a string becomes an
    // object and {0, 0} becomes an array.
    for (int i = 0; i < 3; ++i) doc["objects"].push_back({{"template", "Test/Probe"}, {"position", {0, 0}}});
    doc["objects"].push_back({{"template", "Foo"}, {"position", {0, 0}}});
    LevelFile out;
    std::string error;
    ASSERT_TRUE(LevelReader::FromJson(doc, SOURCE, out, error)) << error;
    // Must come before the check, or Test/Probe would be unknown as well.
    RegisterProbe();
    EXPECT_FALSE(LevelReader::CheckTemplates(out, &engine::Resources::Exists, error));
    EXPECT_EQ(error, "content/levels/level12.json: objects[3].template: unknown template \"Foo\"");

    testing_support::TestRuntime rt;
    EXPECT_EQ(game::LevelBuilder::Build(out, "Levels/Level12", nullptr), nullptr) << "the load fails";
}

TEST(LevelFiles, OverridesOfTheWrongTypeAreNamedWithTheLevelFileAndCounted) {
    testing_support::TestRuntime rt;
    game::EnemyTemplates::Register();
    game::ObjectTemplates::Register();
    std::vector<std::string> errors;
    // Bad overrides are reported through the log and do not stop the build, so the test has to
    // listen there. Only error lines are kept, with markup removed so that they compare as plain
    // text.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(engine::Log::StripMarkup(m));
    });
    json doc = ValidLevel();
    // One wrong override per object, so the index in each expected message below equals the place
    // in this list; insert new cases at the end. Nested lists are spelled json::array to keep
    // nlohmann from reading braces as an object.
    doc["objects"] = json::array({
        {{"template", game::EnemyTemplates::AXE},
         {"position", {0, 0}},
         {"overrides", {{"inWoodenCrate", "yes"}}}},
        {{"template", game::EnemyTemplates::SWORD},
         {"position", {2, 0}},
         {"overrides", {{"maxHealth", 1e39}}}},
        {{"template", game::EnemyTemplates::SWORD}, {"position", {4, 0}}, {"overrides", {{"direction", 5}}}},
        {{"template", game::EnemyTemplates::SWORD}, {"position", {6, 0}}, {"overrides", {{"points", 3}}}},
        // A million by a million pieces would never finish building.
        {{"template", game::ObjectTemplates::WoodenBox},
         {"position", {8, 1}},
         {"overrides", {{"pieces", {1e6, 1e6}}}}},
        // Errors inside an overridden list belong to the level file too, by index.
        {{"template", game::ObjectTemplates::MovingPlatform},
         {"position", {10, 1}},
         {"overrides", {{"nodes", json::array({json::array({0, 0, 1}), "x"})}}}},
        {{"template", game::EnemyTemplates::SWORD},
         {"position", {12, 0}},
         {"overrides", {{"points", json::array({{{"position", "here"}}})}}}},
    });
    LevelFile level;
    std::string error;
    // Reading succeeds: the contents of overrides are judged when the templates are built, not by
    // the reader.
    ASSERT_TRUE(LevelReader::FromJson(doc, SOURCE, level, error)) << error;
    // The counter is shared by all builds, so only the difference belongs to this one.
    const int before = game::LevelBuilder::ErrorCount();
    engine::GameObject* root = game::LevelBuilder::Build(level, "Levels/Level12", nullptr);
    engine::Log::RemoveSink(sink);
    ASSERT_NE(root, nullptr) << "the room still builds, with the defaults";
    // One error for each of the seven objects: a bad value is counted once and does not hide those
    // after it.
    EXPECT_EQ(game::LevelBuilder::ErrorCount() - before, 7);
    const std::string at = std::string(SOURCE) + ": objects[";
    for (const std::string& expected :
         {at + "0].overrides.inWoodenCrate: expected true or false",
          at + "1].overrides.maxHealth: expected an integer",
          at + "2].overrides.direction: expected \"Left\" or \"Right\"",
          at + "3].overrides.points: expected an array of at most 64 patrol points",
          at + "4].overrides.pieces: expected [columns, rows], each from 1 to 16",
          at + "5].overrides.nodes[1]: expected [x, y] or [x, y, z]",
          at + "6].overrides.points[0].position: expected [x, y] or [x, y, z]"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << expected;
}

TEST(LevelFiles, BuildPlacesGeometryHeroStartLimitsAndObjectsWithTheirOverrides) {
    testing_support::TestRuntime rt;
    RegisterProbe();
    LevelFile level;
    std::string error;
    ASSERT_TRUE(LevelReader::FromJson(ValidLevel(), SOURCE, level, error)) << error;
    engine::GameObject* root = game::LevelBuilder::Build(level, "Levels/Level12", nullptr);
    ASSERT_NE(root, nullptr);
    auto* data = root->GetComponent<game::LevelData>();
    ASSERT_NE(data, nullptr);
    // The probes are found because they derive from BaseEnemy; nothing in the file marks them as
    // enemies.
    ASSERT_EQ(data->GetTotalEnemies(), 2);
    // Both placed objects use Test/Probe, so the casts hold, and the enemies are expected in file
    // order.
    auto* first = static_cast<Probe*>(data->enemies[0].Get());
    auto* second = static_cast<Probe*>(data->enemies[1].Get());
    EXPECT_EQ(first->health, 7);
    EXPECT_EQ(second->health, 1) << "no overrides: the factory's default";
    // The file gives only two numbers, so z becomes 0.
    EXPECT_EQ(first->transform()->position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(data->maxPos->transform()->position().y, 30);
    EXPECT_EQ(data->player->transform()->position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(game::LevelBuilder::CurrentOverrides().empty()) << "only inside a factory";

    // Shapes hang under a child named Geometry in file order: index 0 is the box, index 1 the
    // polygon with layer 3.
    engine::Transform* geometry = root->transform()->Find("Geometry");
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->childCount(), 2);
    EXPECT_EQ(geometry->GetChild(0)->gameObject()->tag, "Ground");
    EXPECT_EQ(geometry->GetChild(1)->gameObject()->layer, 3);
}

TEST(LevelFiles, GeometryBecomesStaticCollidersAroundTheHeroStart) {
    testing_support::TestRuntime rt;
    game::EnemyTemplates::Register();
    std::string error;
    auto level = LevelCatalog::Get("Levels/Level7", error);
    ASSERT_TRUE(level) << error;
    engine::GameObject* root = game::LevelBuilder::Build(*level, "Levels/Level7", nullptr);
    ASSERT_NE(root, nullptr);
    // A frame and a sync come before the rays, so that the colliders are in the physics world at
    // the positions the level gave them.
    rt.Frames(1);
    engine::Physics::SyncTransforms();
    const engine::Vec2 from = level->heroPosition.XY();
    // A layer mask with one bit per layer, where a set bit can be hit. Inverting the two shifted
    // bits leaves every layer on except those of enemies and the player.
    const int room = ~((1 << game::LayerGame::ENEMY_LAYER) | (1 << game::LayerGame::PLAYER_LAYER));
    struct Ray {
        engine::Vec2 dir;
        const char* what;
    } rays[] = {{{0, -1}, "floor"}, {{0, 1}, "ceiling"}, {{-1, 0}, "left wall"}, {{1, 0}, "right wall"}};
    // One ray along each axis direction from the hero's start. ASSERT stops at a miss, because
    // hit.collider would not be usable after it.
    for (const Ray& r : rays) {
        engine::RaycastHit hit;
        // Through the level's enemies and its hero (built when the hero's template is registered): only
        // the room is looked at.
        ASSERT_TRUE(engine::Physics::Raycast(from, r.dir, hit, 100, room)) << r.what;
        EXPECT_EQ(hit.collider->gameObject()->tag, "Ground") << r.what;
        // A collider without a rigidbody never moves, which is what makes the room static.
        EXPECT_FALSE(hit.collider->attachedRigidbody()) << r.what << " is static";
    }
    engine::RaycastHit down;
    // The ray starts at the body's middle, so a hero placed at y 0.5 has to meet the floor at y 0.
    ASSERT_TRUE(engine::Physics::Raycast(from, {0, -1}, down, 100, room));
    // The start is the middle of the hero's body, half a unit above its feet.
    EXPECT_NEAR(down.point.y, level->heroPosition.y - 0.5f, 1e-3) << "the hero starts standing on the floor";
}

// A room built in code is served for every template, beyond what a file may hold, and an entry
// read before the swap is never served after it.
TEST(LevelFiles, RoomBuiltInCodeIsServedUntilTheOverrideChanges) {
    std::string error;
    LevelCatalog::Clear();
    // Read before the swap on purpose: the catalog has then already served this level from its
    // file, and the room must still replace it.
    const auto before = LevelCatalog::Get("Levels/Level3", error);
    ASSERT_TRUE(before) << error;
    auto room = std::make_shared<game::LevelFile>();
    room->name = "Big room";
    // One object more than the reader allows, 129 against 128. The room never passes through the
    // reader, so it must be served all the same.
    room->objects.resize(game::LevelFile::MAX_OBJECTS + 1);
    LevelCatalog::SetOverrideLevel(room);
    // Compares addresses, so all three names must yield this very room and not a copy of it.
    for (const char* name : {"Levels/Level3", "Levels/Level60", "LevelsTutorial/Level1"})
        EXPECT_EQ(LevelCatalog::Get(name, error).get(), room.get()) << name;
    // Changing the override file must also drop the room set in code. Level3 then comes from its
    // own file again, which the level name shows; the address may differ from the first read.
    LevelCatalog::SetOverrideFile("");
    const auto after = LevelCatalog::Get("Levels/Level3", error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(after->name, before->name);
    // Leaves nothing of this test in the shared catalog for the tests that run after it.
    LevelCatalog::Clear();
}
