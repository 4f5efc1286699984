/*
 * Creates objects from named templates, directly or through a level description, and checks that
 * the configured values reach the components and that the objects work in play. Values come from
 * the settings file, a level entry's own JSON takes precedence over them, and built-in defaults
 * stand in for values that can't be read. Many expected numbers are therefore authored data, and
 * editing the settings file can change them. The last tests cover this precedence and the messages
 * logged for bad values.
 */
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/BoxRenderer.h"
#include "game/gameplay/objects/Breakable.h"
#include "game/gameplay/objects/Door.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/GroundBox.h"
#include "game/gameplay/objects/LaserCouple.h"
#include "game/gameplay/objects/PingPongMove.h"
#include "game/gameplay/objects/Switch.h"
#include "game/gameplay/objects/TimedObject.h"
#include "game/gameplay/objects/WoodBridge.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/levels/LevelBuilder.h"
#include "game/objects/ObjectsFixture.h"
#include "game/prefabs/objects/ObjectTemplates.h"
#include "kit/events/EventDispatcher.h"
#include "support/ScopedSettings.h"

namespace objects_test {
namespace {

using engine::GameObject;
using game::ObjectTemplates;

class ObjectTemplateTest : public ObjectsTest {};

TEST_F(ObjectTemplateTest, EveryTemplateBuildsAndRunsASecondWithoutErrors) {
    int errors = 0;
    // Warnings count as well as errors: the comparison yields 0 or 1, which is added to the total.
    // A template that logs a mere complaint therefore fails the test.
    const int sink = engine::Log::AddSink(
        [&](engine::LogLevel level, std::string_view) { errors += level >= engine::LogLevel::Warning; });
    const char* names[] = {
        ObjectTemplates::WoodenBox,      ObjectTemplates::WoodenCrate, ObjectTemplates::GroundBoxRow,
        ObjectTemplates::WoodBridge,     ObjectTemplates::IronBar,     ObjectTemplates::Dumbbell,
        ObjectTemplates::Spike,          ObjectTemplates::KillObject,  ObjectTemplates::Blood,
        ObjectTemplates::Laser,          ObjectTemplates::LaserCouple, ObjectTemplates::SwitchDoor,
        ObjectTemplates::MovingPlatform, ObjectTemplates::Rotator,     ObjectTemplates::TimedWall};
    // The fifteen templates are spread out six units apart, from x = -40 to -40 + 14 * 6 = 44.
    float x = -40;
    for (const char* name : names) {
        GameObject* go = engine::Resources::Instantiate(name, {x, 10, 0}, {}, level->transform());
        ASSERT_NE(go, nullptr) << name;
        x += 6;
    }
    // Creating the objects isn't enough, since trouble in per-frame or physics code only shows
    // once frames run.
    rt->Seconds(1);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors, 0);
}

TEST_F(ObjectTemplateTest, AuthoredValuesAndLinksComeFromTheSettingsFile) {
    auto* box = engine::Resources::Instantiate(ObjectTemplates::WoodenBox)->GetComponent<game::WoodenBox>();
    // The speed of 20 and the nine pieces also appear as the fallback values in the bad-setting
    // test, so the settings file and the defaults agree on them.
    EXPECT_EQ(box->speed, 20);
    EXPECT_EQ(box->breakable->rigidbodies.size(), 9u);

    GameObject* row = engine::Resources::Instantiate(ObjectTemplates::GroundBoxRow);
    std::vector<game::GroundBox*> boxes;
    row->GetComponentsInChildren(boxes);
    // This assertion stops the test before the indexing below could run past the end. The middle
    // one of three boxes has a neighbour on both sides, hence two links.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1]->sideGroundBoxes.size(), 2u);

    GameObject* bridge = engine::Resources::Instantiate(ObjectTemplates::WoodBridge);
    std::vector<game::WoodBridge*> planks;
    bridge->GetComponentsInChildren(planks);
    ASSERT_EQ(planks.size(), 8u);
    // The first plank has nothing to its left and links to the second on its right. This relies on
    // the search returning planks in the order in which they are laid.
    EXPECT_FALSE(planks[0]->woodBridgeLeft);
    EXPECT_EQ(planks[0]->woodBridgeRight.Get(), planks[1]);

    auto* couple =
        engine::Resources::Instantiate(ObjectTemplates::LaserCouple)->GetComponent<game::LaserCouple>();
    EXPECT_EQ(couple->timeGreen, 3);
    EXPECT_EQ(couple->timeRed, 3);

    GameObject* platform = engine::Resources::Instantiate(ObjectTemplates::MovingPlatform);
    auto* move = platform->GetComponentInChildren<game::PingPongMove>();
    ASSERT_EQ(move->listNodeData.size(), 2u);
    EXPECT_EQ(move->listNodeData[0].delay, 1);
}

TEST_F(ObjectTemplateTest, NothingOfACrumbledGroundBoxRowIsStillDrawnWhereItStood) {
    GameObject* row =
        engine::Resources::Instantiate(ObjectTemplates::GroundBoxRow, {0, 10, 0}, {}, level->transform());
    // The renderers are collected before the break, so the list still covers parts that breaking
    // moves out of the row. The pointers are used again a second later, so those parts have to be
    // hidden or dropped, not destroyed, within that time.
    std::vector<engine::BoxRenderer*> drawn;
    row->GetComponentsInChildren(drawn);
    ASSERT_FALSE(drawn.empty());
    // Only one box is broken directly, but the loop below checks the renderers of the whole row,
    // so the break has to spread to the neighbours.
    row->GetComponentInChildren<game::GroundBox>()->Break();
    rt->Seconds(1);
    for (engine::BoxRenderer* r : drawn) {
        // Disabled or inactive renderers pass. One that is still drawn must have dropped more than
        // a unit from the row's height of 10.
        if (r->enabled() && r->gameObject()->activeInHierarchy()) {
            EXPECT_LT(r->transform()->position().y, 9) << r->gameObject()->name << " did not fall";
        }
    }
}

TEST_F(ObjectTemplateTest, ATimedWallStandsItsPlacedLifetimeOfPlayAndThenGoes) {
    game::LevelFile file;
    file.source = "test";
    // The last field holds the level's own values for this object, here a lifetime of two seconds.
    file.objects.push_back({ObjectTemplates::TimedWall,
                            {0, 1, 0},
                            {},
                            std::make_shared<const nlohmann::json>(nlohmann::json{{"lifetime", 2}})});
    GameObject* root = game::LevelBuilder::Build(file, "TestLevel", nullptr);
    ASSERT_NE(root, nullptr);
    auto* timer = root->GetComponentInChildren<game::TimedObject>();
    ASSERT_NE(timer, nullptr);
    // The timer is searched for below the level root, and the wall is whichever object carries it.
    GameObject* wall = timer->gameObject();
    // Three seconds is longer than the whole lifetime, so a timer that ran before play began would
    // already have removed the wall.
    rt->Seconds(3);
    EXPECT_TRUE(wall->activeSelf()) << "the home screen's time does not count";
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::PlayGame);
    // The two waits bracket the lifetime: 1.9 s after the start of play the wall stands, and at
    // 2.1 s it is gone.
    rt->Seconds(1.9f);
    EXPECT_TRUE(wall->activeSelf());
    rt->Seconds(0.2f);
    EXPECT_FALSE(wall->activeSelf());
}

TEST_F(ObjectTemplateTest, TheTemplatedSwitchOpensItsDoor) {
    GameObject* root = engine::Resources::Instantiate(ObjectTemplates::SwitchDoor);
    auto* sw = root->GetComponentInChildren<game::Switch>();
    auto* door = root->GetComponentInChildren<game::Door>();
    // One frame runs before the toggle, as in the door fixture, but here every link between
    // switch, door and leaves comes from the template.
    rt->Frames(1);
    sw->Toggle();
    // Opening takes one second, so after 1.2 s the scale can be compared with exactly 0.
    rt->Seconds(1.2);
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(door->rightDoor->transform()->localScale().z, 0);
    EXPECT_FALSE(door->leftDoor->col->enabled());
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

TEST_F(ObjectTemplateTest, ALevelsOverridesTakePrecedenceOverTheSettings) {
    game::LevelFile file;
    file.source = "test";
    // The template yields eight planks with the plain settings, so finding four proves that the
    // level's count was used.
    file.objects.push_back({game::ObjectTemplates::WoodBridge,
                            {0, 5, 0},
                            {},
                            std::make_shared<const nlohmann::json>(nlohmann::json{{"count", 4}})});
    // Each node is a triple whose third number becomes its delay. Both the three nodes and the
    // first delay of 0.5 differ from the template's own two nodes and delay of 1.
    file.objects.push_back({game::ObjectTemplates::MovingPlatform,
                            {0, 0, 0},
                            {},
                            std::make_shared<const nlohmann::json>(
                                nlohmann::json{{"nodes", {{1, 2, 0.5}, {3, 2, 0}, {5, 2, 0}}}})});
    GameObject* root = game::LevelBuilder::Build(file, "TestLevel", nullptr);
    ASSERT_NE(root, nullptr);
    std::vector<game::WoodBridge*> planks;
    root->GetComponentsInChildren(planks);
    EXPECT_EQ(planks.size(), 4u);
    auto* move = root->GetComponentInChildren<game::PingPongMove>();
    ASSERT_NE(move, nullptr);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(move->listNodeData.size(), 3u);
    EXPECT_EQ(move->listNodeData[0].delay, 0.5f);
}

TEST_F(ObjectTemplateTest, ABadSettingIsNamedWithItsPathAndTheDefaultApplies) {
    // Declared outside the block so that the box built under the bad settings can still be
    // examined after the scope has ended.
    GameObject* go = nullptr;
    {
        // Each value breaks its rule in a different way: a string where an integer belongs, a
        // colour name instead of a hex code, and a column count of 0 below the minimum of 1.
        testing_support::ScopedSettings scoped(
            "settings/objects.json", R"({"woodenBox":{"speed":"quick","color":"brown","pieces":[0,3]}})",
            ObjectTemplates::ReloadSettings);
        // The box has to be created inside the scope, while the replacement settings are loaded.
        go = engine::Resources::Instantiate(ObjectTemplates::WoodenBox, {0, 10, 0}, {}, level->transform());
        const std::string file = scoped.Dir() + "/settings/objects.json: woodenBox.";
        EXPECT_EQ(scoped.Count(file + "speed: expected an integer"), 1);
        EXPECT_EQ(scoped.Count(file + "color: expected a colour \"#rrggbb\""), 1);
        EXPECT_EQ(scoped.Count(file + "pieces: expected [columns, rows], each from 1 to 16"), 1);
        // Three bad values give exactly three messages, so nothing is reported twice and no other
        // complaint appears.
        EXPECT_EQ(scoped.logged.size(), 3u);
    }
    auto* box = go->GetComponent<game::WoodenBox>();
    ASSERT_NE(box, nullptr);
    // One bad value doesn't spoil the object: the box is built in full, with the default speed and
    // piece count.
    EXPECT_EQ(box->speed, 20);
    EXPECT_EQ(go->GetComponent<game::Breakable>()->rigidbodies.size(), 9u);
}

}  // namespace
}  // namespace objects_test
