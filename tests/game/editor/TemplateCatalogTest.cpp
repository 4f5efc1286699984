/*
 * Checks the catalogue of level templates: how many each category holds, and which override keys a
 * template reads, with their types, defaults, choices and limits. The second test asks the level
 * builder itself, building a switch-and-door with and without an offset and looking at where its
 * door child stands. The two meet at `doorOffset`: the catalogue's default of [2, 0] has to agree
 * with the door standing at x = 2 when nothing is overridden.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/editor/EditorFixture.h"
#include "game/editor/TemplateCatalog.h"
#include "game/levels/LevelBuilder.h"

namespace {

using editor_test::EditorTest;
using game::editor::PropertyType;
using game::editor::TemplateCatalog;
using game::editor::TemplateCategory;

TEST_F(EditorTest, CatalogueListsWhatEachTemplateReads) {
    TemplateCatalog::Rebuild();
    const TemplateCatalog& c = TemplateCatalog::Get();
    int enemies = 0, bosses = 0, objects = 0;
    for (const auto& t : c.Templates()) {
        // A comparison adds 1 when it holds and 0 when it does not, so one pass fills all three
        // counts.
        enemies += t.category == TemplateCategory::Enemy;
        bosses += t.category == TemplateCategory::MiniBoss;
        objects += t.category == TemplateCategory::Object;
    }
    // The counts are exact: a template added to one of these categories fails here until its
    // number is raised.
    EXPECT_EQ(enemies, 6);
    EXPECT_EQ(bosses, 3) << "Goblin, Venom, Docter; the Goblin's bomb is not placed by levels";
    EXPECT_EQ(objects, 15);

    struct Case {
        const char* templ;
        const char* key;
        PropertyType type;
        // Null means the default is not compared, as for the crate's occupant; the key and the
        // type still are.
        nlohmann::json def;
    } cases[] = {
        {"Enemies/SwordNormalEnemy", "movable", PropertyType::Bool, false},
        {"Enemies/SwordNormalEnemy", "direction", PropertyType::Choice, "Right"},
        {"Enemies/SwordNormalEnemy", "maxHealth", PropertyType::Int, 1},
        {"Enemies/SwordNormalEnemy", "points", PropertyType::PointList, nlohmann::json::array()},
        {"Enemies/AxeNormalEnemy", "inWoodenCrate", PropertyType::Bool, false},
        {"Bosses/Goblin", "maxHealth", PropertyType::Int, 50},
        {"Bosses/Venom", "points", PropertyType::PointList, nlohmann::json::array()},
        {"Objects/LaserCouple", "timeGreen", PropertyType::Number, 10},
        {"Objects/LaserCouple", "length", PropertyType::Number, 6},
        {"Objects/TimedWall", "lifetime", PropertyType::Number, 5},
        {"Objects/MovingPlatform", "nodes", PropertyType::PointList, nlohmann::json::array()},
        {"Objects/MovingPlatform", "size", PropertyType::Vec2, nlohmann::json::array({3, 0.4f})},
        {"Objects/SwitchDoor", "doorOffset", PropertyType::Offset, nlohmann::json::array({2, 0})},
        {"Objects/WoodenCrate", "occupant", PropertyType::ObjectRef, nullptr},
        {"Objects/WoodBridge", "count", PropertyType::Int, 8},
        {"Objects/Rotator", "angleEnd", PropertyType::Vec3, nlohmann::json::array({0, -90, 0})},
    };
    for (const Case& k : cases) {
        const auto* t = c.Find(k.templ);
        ASSERT_NE(t, nullptr) << k.templ;
        const auto* p = t->Find(k.key);
        ASSERT_NE(p, nullptr) << k.templ << " reads " << k.key;
        EXPECT_EQ(p->type, k.type) << k.templ << "." << k.key;
        if (!k.def.is_null()) {
            // The JSON library compares numbers by value, so 10 also matches 10.0. The platform's
            // 0.4f has to stay a float: widened to double it is not equal to plain 0.4.
            EXPECT_EQ(p->defaultValue, k.def) << k.templ << "." << k.key;
        }
    }
    // The loop above has already shown that this key and the bridge's `count` exist, so the
    // results of Find are used here without a null check. The order of the choices counts too.
    EXPECT_EQ(c.Find("Enemies/SwordNormalEnemy")->Find("direction")->choices,
              (std::vector<std::string>{"Right", "Left"}));
    EXPECT_EQ(c.Find("Objects/WoodBridge")->Find("count")->max, 64);
    EXPECT_EQ(c.Find("Enemies/SwordNormalEnemy")->Find("inWoodenCrate"), nullptr) << "only the axe reads it";
    EXPECT_EQ(c.Find("Objects/Spike")->Find("points"), nullptr);
    EXPECT_EQ(c.Find("Weapons/Axe"), nullptr);
}

TEST_F(EditorTest, ASwitchDoorsDoorStandsAtItsOffset) {
    // The builder needs a probe to report to. Its callbacks stay empty because this test looks at
    // the built object instead.
    struct Probe : game::LevelBuilder::OverrideProbe {
        void Read(const std::string&, const std::string&, const nlohmann::json&) override {}
        void Error(const std::string&) override {}
    } probe;
    const auto doorX = [&](const nlohmann::json& overrides) {
        engine::GameObject* go =
            game::LevelBuilder::Probe("Objects/SwitchDoor", overrides, "room.json", 0, nullptr, probe);
        for (engine::Transform* t : go->transform()->children())
            if (t->gameObject()->name == "Door") return t->localPosition();
        // Reached when no child is called "Door"; -99 then fails the checks below with a number
        // that is easy to recognise.
        return engine::Vec3{-99, -99, -99};
    };
    EXPECT_EQ(doorX(nlohmann::json::object()).x, 2) << "where the template always put it";
    const engine::Vec3 moved = doorX({{"doorOffset", {3.5, -0.5}}});
    // Exact comparison works here because 3.5 and -0.5 have exact binary forms.
    EXPECT_EQ(moved.x, 3.5f);
    EXPECT_EQ(moved.y, -0.5f);
}

}  // namespace
