/*
 * Builds switches, doors, platforms, rotators and timers from bare components, advances a
 * simulated runtime and reads the results from their public fields and transforms. Objects that
 * need links or settings before they run are created inactive, wired up and then activated. Time
 * moves either through the runtime's own seconds and frames, or through Steps, whose frames are
 * each one fixed physics step long. The door tests share one wired switch and door, while the
 * motion tests build their own objects.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Tag.h"
#include "game/gameplay/objects/Door.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/MovingObject.h"
#include "game/gameplay/objects/PingPongMove.h"
#include "game/gameplay/objects/RotateLoopWithPause.h"
#include "game/gameplay/objects/Switch.h"
#include "game/gameplay/objects/TimedObject.h"
#include "game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

using engine::GameObject;
using engine::Vec3;

class DoorTest : public ObjectsTest {
  protected:
    game::Switch* sw = nullptr;
    game::Door* door = nullptr;
    // Index 0 is the right leaf and index 1 the left, both in the names given in SetUp and in the
    // links to the door.
    game::DoorListener* leaves[2] = {};
    GameObject* lever = nullptr;

    void SetUp() override {
        ObjectsTest::SetUp();
        GameObject* s = GameObject::Create("Switch");
        s->tag = game::Tag::Switch;
        sw = s->AddComponent<game::Switch>();
        lever = GameObject::Create("Lever", s->transform());
        sw->toggle = lever;
        sw->angleOff = {0, 0, 0};
        sw->angleOn = {0, 0, 60};
        GameObject* d = GameObject::Create("Door");
        // The door stays inactive until its leaves, their colliders and its switch are linked, so
        // whatever it does on activation finds every link set.
        d->SetActive(false);
        door = d->AddComponent<game::Door>();
        for (int i = 0; i < 2; ++i) {
            GameObject* leaf = GameObject::Create(i ? "Left" : "Right", d->transform());
            leaf->tag = game::Tag::Door;
            leaves[i] = leaf->AddComponent<game::DoorListener>();
            leaves[i]->col = leaf->AddComponent<engine::BoxCollider>();
        }
        door->rightDoor = leaves[0];
        door->leftDoor = leaves[1];
        door->switchDoor = sw;
        d->SetActive(true);
        rt->Frames(1);
    }
    // A leaf opens by shrinking along its local z axis: a scale of 1 is fully closed and 0 fully
    // open.
    float Z(int i) const { return leaves[i]->transform()->localScale().z; }
};

TEST_F(DoorTest, TheShotTogglesTheSwitchAtOnceAndTheLeverTurnsOverASecond) {
    int on = 0, off = 0;
    sw->OnSwitchOn.AddListener(sw, [&] { ++on; });
    sw->OnSwitchOff.AddListener(sw, [&] { ++off; });
    sw->Toggle();  // what the gun calls when its shot hits
    EXPECT_TRUE(sw->IsOn());
    EXPECT_EQ(on, 1);
    // The lever covers 60 degrees in one second, so half a second gives 30. One 60 Hz frame is
    // worth a degree, which leaves the tolerance about two frames wide.
    rt->Seconds(0.5);
    EXPECT_NEAR(lever->transform()->localEulerAngles().z, 30, 2);
    rt->Seconds(0.6);
    EXPECT_NEAR(lever->transform()->localEulerAngles().z, 60, 0.1);
    sw->Toggle();
    // No time passes between the toggle and these checks: state and event change inside Toggle,
    // and only the lever lags behind.
    EXPECT_FALSE(sw->IsOn());
    EXPECT_EQ(off, 1);
}

TEST_F(DoorTest, TheDoorFollowsTheSwitchAndOpeningStopsAHalfDoneClosing) {
    int opened = 0, closed = 0;
    leaves[0]->OnOpen.AddListener(leaves[0], [&] { ++opened; });
    leaves[1]->OnClose.AddListener(leaves[1], [&] { ++closed; });
    sw->Toggle();
    rt->Frames(1);
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(opened, 1);
    // Both colliders go off when opening starts, not when it ends, so the way is clear while the
    // leaves are still shrinking.
    EXPECT_FALSE(leaves[0]->col->enabled());
    EXPECT_FALSE(leaves[1]->col->enabled());
    rt->Seconds(1.1);
    EXPECT_EQ(Z(0), 0);
    EXPECT_EQ(Z(1), 0);

    sw->Toggle();  // closing starts
    // No frame runs after the toggle, so the close event and the colliders must react inside the
    // Toggle call itself.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(leaves[0]->col->enabled());
    rt->Seconds(0.5);
    // Closing grows the scale by one per second, so z goes from 0 to about 0.5 here.
    EXPECT_NEAR(Z(0), 0.5f, 0.05f);
    sw->Toggle();  // reopen half-way
    EXPECT_FALSE(door->IsClosing());
    EXPECT_FALSE(leaves[0]->col->enabled());
    EXPECT_EQ(opened, 2);
    // Reopening starts from 0.5 and shrinks at the same rate: 0.5 - 0.25 = 0.25. A restart from
    // the closed scale would read 0.75 instead.
    rt->Seconds(0.25);
    EXPECT_NEAR(Z(0), 0.25f, 0.05f);  // from where the closing stopped
    // That makes 0.65 s of reopening where 0.5 s is enough, so the scale must have settled at
    // exactly 0.
    rt->Seconds(0.4);
    EXPECT_EQ(Z(0), 0);

    // A door that was interrupted still closes all the way the next time.
    sw->Toggle();
    rt->Seconds(1.1);
    EXPECT_EQ(Z(0), 1);
    EXPECT_EQ(Z(1), 1);
    EXPECT_TRUE(leaves[1]->col->enabled());
    // The interrupted closing counted once and this one counts again: the event marks the start of
    // a closing, not its completion.
    EXPECT_EQ(closed, 2);
}

TEST_F(DoorTest, OpeningRunsEveryHandlerOnTheLeavesOnlyAtItsStart) {
    // The grapple gun leaves such a handler to drop a hero whose line hooked this leaf.
    std::vector<std::string> order;
    leaves[0]->OnOpen.AddListener(leaves[0], [&] { order.push_back("hero falls"); });
    leaves[1]->OnOpen.AddListener(leaves[1], [&] { order.push_back("left"); });
    sw->Toggle();
    // Half a second is the middle of the opening. Handlers run on each frame would have filled the
    // list by now, and handlers run at the end would have left it empty.
    rt->Seconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"hero falls", "left"}));
    // Closing and reopening happen with no frame between them. The closing adds nothing to the
    // list and the reopening adds one entry per leaf, 2 + 2 = 4.
    sw->Toggle();
    sw->Toggle();  // the second opening raises them again
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(DoorTest, ADisabledDoorNoLongerFollowsItsSwitch) {
    // Only the component is disabled. Its object and leaves stay active, so the unchanged scale
    // shows that the link to the switch is cut.
    door->SetEnabled(false);
    sw->Toggle();
    rt->Seconds(0.5);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(Z(0), 1);
}

class MotionTest : public ObjectsTest {
  protected:
    GameObject* Node(Vec3 at) {
        GameObject* n = GameObject::Create("Node");
        n->transform()->SetPosition(at);
        return n;
    }
};

TEST_F(MotionTest, ANodeFollowerWithOneNodeReachesItWaitsAndLeavesItAfterEveryDelay) {
    GameObject* platform = GameObject::Create("Platform");
    platform->SetActive(false);
    platform->transform()->SetPosition({0, 0, 3});
    auto* move = platform->AddComponent<game::PingPongMove>();
    move->listNodeData.push_back({Node({1, 0, 0}), 0.5f});
    std::vector<int> finished;
    move->OnMoveToPointFinish.AddListener(move, [&](int i) { finished.push_back(i); });
    platform->SetActive(true);
    // Checked before any frame has run, so the count has to be set during activation.
    EXPECT_EQ(move->countPointMove, 1);

    // At 0.02 s a step, 25 steps make 0.5 s, and 0.5 * 1.2 gives the expected speed of 0.6.
    Steps(25);  // 0.5 s: accelerating at 1.2 per second
    EXPECT_NEAR(move->speed, 0.6f, 0.03f);
    EXPECT_EQ(platform->transform()->position().z, 0);  // flattened onto the play plane
    rt->Seconds(3);
    EXPECT_NEAR(platform->transform()->position().x, 1, 1e-4);
    EXPECT_GE(move->speed, move->minSpeed);  // no stop at the node
    // The moment of arrival isn't fixed exactly, so the count so far is kept and only the leaves
    // in the next window are compared: 5.2 s / 0.52 s = 10.
    const size_t after = finished.size();
    EXPECT_GE(after, 1u);
    rt->Seconds(5.2);
    // One leave per delay period (0.5 s, plus the step that notices it is over).
    EXPECT_NEAR(static_cast<double>(finished.size() - after), 10, 1);
    for (int i : finished) EXPECT_EQ(i, 0);
    EXPECT_NEAR(platform->transform()->position().x, 1, 1e-4);
}

TEST_F(MotionTest, ANodeFollowerCruisesFarFromTheNodeAndApproachesSlowlyNearIt) {
    GameObject* platform = GameObject::Create("Platform");
    platform->SetActive(false);
    auto* move = platform->AddComponent<game::PingPongMove>();
    move->listNodeData.push_back({Node({10, 0, 0}), 0});
    move->controlDirection = true;
    move->mode = game::ModeDirection::DirectionHorizontal;
    platform->SetActive(true);
    // Three seconds is enough to reach top speed while the node, ten units away, is still far off.
    rt->Seconds(3);
    EXPECT_TRUE(move->speedingUp);
    EXPECT_FLOAT_EQ(move->speed, move->maxSpeed);
    while (platform->transform()->position().x < 9.8f) Steps(1);
    // Sampled within 0.2 units of the node, before arrival, when the follower must already have
    // left its speeding-up phase.
    EXPECT_FALSE(move->speedingUp);
    EXPECT_LT(move->speed, move->maxSpeed);
}

TEST_F(MotionTest, TheHeroRidesAPlatformUntilItLeavesIt) {
    GameObject* platform = GameObject::Create("Platform");
    platform->tag = game::Tag::Movement;
    platform->SetActive(false);
    auto* carrier = platform->AddComponent<game::MovingObject>();
    auto* move = platform->AddComponent<game::PingPongMove>();
    // Equal limits leave no separate cruising and approach speeds. Fifty steps are one second, so
    // the ride is about one unit, and the 0.5 bound below leaves room for building up speed.
    move->maxSpeed = move->minSpeed = 1;
    move->listNodeData.push_back({Node({5, 0, 0}), 0});
    platform->SetActive(true);
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->SetPosition({0, 1, 0});

    carrier->SetChildObject(hero->transform());  // the line landed on the platform
    Steps(50);
    EXPECT_NEAR(hero->transform()->position().x, platform->transform()->position().x, 1e-4);
    EXPECT_GT(hero->transform()->position().x, 0.5f);

    carrier->UnsetChildObject();  // the next taut line takes the hero away
    // The hero was created without a parent, yet it ends up under the level root: a released rider
    // is handed to the level, not back to its earlier parent.
    EXPECT_EQ(hero->transform()->parent(), level->transform());
    EXPECT_FALSE(carrier->childObject);
    const float x = hero->transform()->position().x;
    Steps(50);
    // Exact equality is intended. The platform is still short of its node at x = 5 and moving, so
    // a leftover link would shift the hero.
    EXPECT_EQ(hero->transform()->position().x, x);
}

TEST_F(MotionTest, TheRotatorSwingsPausesAndSwingsBack) {
    GameObject* go = GameObject::Create("Swing");
    auto* rot = go->AddComponent<game::RotateLoopWithPause>();
    rot->angleStart = {0, 0, 0};
    rot->angleEnd = {0, 0, 90};
    rot->rotationSpeed = 2;  // half a second per swing
    rot->pauseDuration = 1;
    // The timeline is: swing until 0.5 s, rest until 1.5 s, swing back until 2.0 s. The samples
    // fall at 0.25, 0.75, 1.35 and 2.05 s, so the first catches the swing half-way at 45 degrees.
    rt->Seconds(0.25);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 45, 3);
    rt->Seconds(0.5);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 0.1);  // resting
    rt->Seconds(0.6);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 0.1);
    rt->Seconds(0.7);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 0, 0.1);  // back
}

TEST_F(MotionTest, ATimerRestartsItsFullLifetimeOnReuse) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    // The lifetime is set while the object is inactive, so the first activation already counts
    // with it.
    go->AddComponent<game::TimedObject>()->lifetime = 1;
    go->SetActive(true);
    rt->Seconds(0.6);
    go->SetActive(false);  // returned early
    go->SetActive(true);
    rt->Seconds(0.6);
    EXPECT_TRUE(go->activeSelf());  // 1.2 s after the first activation, 0.6 after the second
    // The second activation is now 1.1 s old, just past the one-second lifetime.
    rt->Seconds(0.5);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace objects_test
