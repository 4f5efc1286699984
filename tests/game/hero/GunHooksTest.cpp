/*
 * Plays the hero's grappling line against a wooden box, doors, walls that vanish, a moving
 * platform and a limp enemy body, in a room that is built afresh for each test. Most tests place
 * an object, sync it into physics, send a drag and step frames until the hero's move and fall
 * flags show the outcome; two fire the gun directly, so that no touch or flight gets in the way.
 * The hero's flags, its last shot and its parent transform are the state the checks read.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LayerGame.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/gameplay/objects/Door.h"
#include "game/gameplay/objects/DoorListener.h"
#include "game/gameplay/objects/MovingObject.h"
#include "game/gameplay/objects/TimedObject.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"

using namespace engine;

namespace {

// The game's hero shooting the game's boxes, doors and platforms in the hero tests' room.
class GunHooksTest : public hero_test::HeroTest {
  protected:
    // The templates are registered before any test body asks Resources for one by name, and the
    // hero comes last, into a room that already stands.
    void SetUp() override {
        HeroTest::SetUp();
        RegisterWorldTemplates();
        BuildLevel(true);
        SpawnHero({0, 0.5f, 0});
    }
    // Waits for the flight to begin and then for it to end. The first wait matters because IsMove
    // is still false just after a drag, so waiting only for the end would succeed at once, before
    // the hero had left. A flight that never starts within a second gives false without the second
    // wait.
    bool Lands(double seconds = 2) {
        return RunUntil([&] { return hero->IsMove(); }, 1) &&
               RunUntil([&] { return !hero->IsMove(); }, seconds);
    }
};

TEST_F(GunHooksTest, AHookedBoxIsPulledKickedIntoTheEnemyAndReleasedWhenItBreaks) {
    auto* box = Resources::Instantiate(game::ObjectTemplates::WoodenBox, {2.5f, 0.45f, 0}, {}, nullptr)
                    ->GetComponent<game::WoodenBox>();
    // The enemy is kept from walking, so it is still 1.2 units behind the box (3.7 against 2.5)
    // when the box is kicked.
    const nlohmann::json overrides = {{"direction", "Left"}, {"movable", false}};
    GameObject* enemy = game::EnemyTemplates::Build(game::EnemyTemplates::SWORD, nullptr, &overrides);
    enemy->transform()->SetPosition({3.7f, 0, 0});
    // Objects placed by hand must reach the physics world before the shot, or the line would be
    // tested against their old places.
    Physics::SyncTransforms();
    std::vector<std::string> blows;
    // Each blow's method name is copied into a string, because the view passed in need not outlive
    // the call.
    enemy->GetComponent<game::HealthController>()->OnTakeDamage.AddListener(
        enemy,
        [&](Vec3, Vec3, int, std::string_view m) { blows.emplace_back(m); });

    Drag({300, -40});
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    ASSERT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Box);
    EXPECT_TRUE(box->IsPulled());
    ASSERT_TRUE(RunUntil([&] { return box->isBroken; }, 2));
    EXPECT_TRUE(box->isKicked);
    // Exactly one blow, and it is credited to the box rather than to the hero's own touch.
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0], game::Method::Box);
    // The break dropped the line, and the drop released the box.
    EXPECT_FALSE(hero->grapplingGun->grappleRope->enabled());
    EXPECT_FALSE(box->IsPulled());
}

TEST_F(GunHooksTest, ADoorOpeningLaterDropsTheHeroHookedToItWhereverItIs) {
    GameObject* root = Resources::Instantiate(game::ObjectTemplates::SwitchDoor, {5, 1.5f, 0}, {}, nullptr);
    auto* door = root->GetComponentInChildren<game::Door>();
    ASSERT_NE(door, nullptr);
    Physics::SyncTransforms();
    Drag({300, 0});
    Frames(1);
    ASSERT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Heavy);
    ASSERT_TRUE(Lands());
    // Clinging is checked first, so the fall seen below can only come from the opening.
    EXPECT_FALSE(hero->IsFall());
    door->Open();
    Frames(2);
    EXPECT_TRUE(hero->IsFall());
    EXPECT_TRUE(hero->IsHit());
}

TEST_F(GunHooksTest, ShootingADoorAgainKeepsOneFallHandlerOnIt) {
    GameObject* root = Resources::Instantiate(game::ObjectTemplates::SwitchDoor, {5, 1.5f, 0}, {}, nullptr);
    auto* door = root->GetComponentInChildren<game::Door>();
    ASSERT_NE(door, nullptr);
    Physics::SyncTransforms();
    // Sums both door halves, so the count holds whichever half the line hits.
    const auto handlers = [&] { return door->rightDoor->OnOpen.Count() + door->leftDoor->OnOpen.Count(); };
    const size_t before = handlers();
    for (int shot = 0; shot < 3; ++shot) {
        // The gun is fired directly and no frame runs between shots, so the hero stays where it
        // started and only the hooking is repeated.
        game::ShootData* data = hero->grapplingGun->Shoot({1, 0, 0}, hero->gunPointRight);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->typeTarget, game::TypeObject::Heavy);
        hero->grapplingGun->RopeDisable(false);
    }
    // Three shots that each left a handler would give before + 3.
    EXPECT_EQ(handlers(), before + 1);
    // The single handler left must still work: opening the door drops the hero even though the
    // line has been put away.
    door->Open();
    Frames(2);
    EXPECT_TRUE(hero->IsFall());
}

// What the hero clings to going away: as with an opening door, the hero drops and falls to the floor.
struct VanishCase {
    const char* name;
    // A plain function pointer, so the entries are lambdas without captures and get the wall as
    // their argument.
    void (*vanish)(GameObject* wall);
};

TEST_F(GunHooksTest, TheHeroDropsWhenTheSurfaceItClingsToGoesAway) {
    const VanishCase cases[] = {
        {"deactivated", [](GameObject* w) { w->SetActive(false); }},
        {"destroyed", [](GameObject* w) { engine::Destroy(w); }},
        {"collider off", [](GameObject* w) { w->GetComponent<engine::Collider>()->SetEnabled(false); }},
        {"turned into a piece", [](GameObject* w) { w->layer = game::LayerGame::PIECE_LAYER; }},
    };
    for (const VanishCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = StaticBox("Wall", {5, 3}, {0.5f, 4});
        // The raw pointer dangles once the wall is destroyed; the Ref reads null then, which the
        // cleanup at the end of the loop relies on.
        const engine::Ref<GameObject> kept = wall;
        Physics::SyncTransforms();
        // The drag's slope is 200/300, so the line climbs about 3.3 units over the 5 to the wall's
        // centre and meets it well above the floor.
        Drag({300, 200});
        ASSERT_TRUE(Lands());
        // The plane direction is the way the surface faces: Left for a wall on the hero's right,
        // Up for the floor checked further down.
        ASSERT_EQ(hero->currentPlaneDirection, game::PlaneDirection::Left);
        Frames(30);
        EXPECT_FALSE(hero->IsFall()) << "a standing wall holds the hero";
        c.vanish(wall);
        // Two physics steps, whatever the frame clock's phase (a destroyed wall goes at the frame's end).
        for (const uint64_t from = engine::Time::fixedStepCount(); engine::Time::fixedStepCount() < from + 2;)
            Frames(1);
        EXPECT_TRUE(hero->IsFall());
        EXPECT_TRUE(hero->IsHit());
        ASSERT_TRUE(RunUntil([&] { return !hero->IsFall(); }, 4));
        EXPECT_EQ(hero->currentPlaneDirection, game::PlaneDirection::Up);
        EXPECT_LT(hero->transform()->position().y, 0.6f);
        Frames(10);
        EXPECT_FALSE(hero->IsFall()) << "the floor it fell onto holds it";
        // Three of the cases leave the wall object alive. It is removed and the hero put back,
        // since all cases share one room and one hero.
        if (GameObject* w = kept.Get()) engine::Destroy(w);
        hero->transform()->SetPosition({0, 0.5f, 0});
        Frames(2);
    }
}

TEST_F(GunHooksTest, ATimedWallRunningOutDuringTheFlightLeavesTheHeroNothingToClingTo) {
    GameObject* wall = Resources::Instantiate(game::ObjectTemplates::TimedWall, {5, 3, 0}, {}, nullptr);
    auto* timer = wall->GetComponent<game::TimedObject>();
    ASSERT_NE(timer, nullptr);
    Physics::SyncTransforms();
    Drag({300, 200});
    // The shot must already have hooked the wall and the flight begun before the timer is cut
    // short; otherwise the line would find no wall at all.
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    timer->lifetime = 0;
    timer->SetEnabled(true);  // runs out while the hero is on its way
    ASSERT_TRUE(RunUntil([&] { return !wall->activeSelf(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return hero->IsFall(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return !hero->IsFall(); }, 6));
    EXPECT_EQ(hero->currentPlaneDirection, game::PlaneDirection::Up);
}

TEST_F(GunHooksTest, TheHeroRidesAPlatformAfterLandingAndLeavesItAtTheNextTautLine) {
    GameObject* platform = GameObject::Create("Platform");
    platform->tag = game::Tag::Movement;
    platform->transform()->SetPosition({0, 6, 0});
    // Kinematic, so gravity leaves the platform in the air and it moves only when the test sets
    // its position.
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    platform->AddComponent<BoxCollider>()->SetSize({4, 0.4f});
    auto* moving = platform->AddComponent<game::MovingObject>();
    Physics::SyncTransforms();

    Drag({0, 300});
    Frames(1);
    ASSERT_EQ(hero->LastShot()->typeTarget, game::TypeObject::Default);
    EXPECT_EQ(hero->transform()->parent(), nullptr);  // not before the landing
    ASSERT_TRUE(Lands());
    Frames(1);
    ASSERT_EQ(hero->transform()->parent(), platform->transform());
    EXPECT_EQ(moving->childObject.Get(), hero->gameObject());

    const float x0 = hero->transform()->position().x;
    platform->transform()->SetPosition({1.5f, 6, 0});
    Frames(2);
    // As a child of the platform the hero is carried along: the platform goes from x = 0 to 1.5
    // and the hero shifts by the same 1.5.
    EXPECT_NEAR(hero->transform()->position().x, x0 + 1.5f, 1e-3f);

    Drag({-300, 0});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    // Both sides of the link are cleared as the flight starts, not at the next landing.
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_EQ(moving->childObject.Get(), nullptr);
    ASSERT_TRUE(Lands());
    const float x1 = hero->transform()->position().x;
    platform->transform()->SetPosition({-1.5f, 6, 0});
    Frames(2);
    // The platform has moved 3 units, from 1.5 to -1.5; a hero still attached would have moved
    // with it.
    EXPECT_NEAR(hero->transform()->position().x, x1, 1e-3f);
}

}  // namespace

TEST_F(GunHooksTest, TheLinePassesThroughADeadEnemysFallingBodyToTheWallBehindIt) {
    const nlohmann::json overrides = {{"direction", "Left"}, {"movable", false}};
    GameObject* enemy = game::EnemyTemplates::Build(game::EnemyTemplates::SWORD, nullptr, &overrides);
    enemy->transform()->SetPosition({4, 0, 0});
    Physics::SyncTransforms();
    enemy->GetComponent<game::HealthController>()->TakeDamage({4, 1, 0}, {0, 3, 0}, 1000, game::Method::Box);
    Frames(6);  // the body goes limp and starts to fall
    // Held where it is mid-fall, so the aim below meets it whatever the frame of the shot.
    for (auto& ref : enemy->GetComponent<game::RagdollController>()->ragdollRigidbodies)
        if (Rigidbody* bone = ref.Get()) bone->SetIsKinematic(true);
    // The bones are in the line's way: a horizontal ray from the hand crosses the body.
    const Vec3 hand = hero->gunPointRight->position();
    // The mask lets this ray see the ragdoll layer alone. Without a bone in the path the shot
    // below would reach the wall anyway and prove nothing.
    RaycastHit any;
    ASSERT_TRUE(Physics::Raycast({hand.x, hand.y}, {1, 0}, any, 20, 1 << game::LayerGame::RAGDOLL_LAYER))
        << "the fixture must put a bone in the way";

    // The real hero's gun, fired from its hand through the body.
    game::ShootData* shot = hero->grapplingGun->Shoot({1, 0, 0}, hero->gunPointRight);
    ASSERT_NE(shot, nullptr);
    GameObject* target = shot->target.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name, "WallRight") << "hooked " << target->name;
}
