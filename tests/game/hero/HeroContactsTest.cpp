// The real hero's touches: where its collider is when a touch is reported, and what the touch
// does to the enemies and objects it reaches.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/objects/WoodBridge.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"

using namespace engine;

namespace {

// Gap between a circle and an axis-aligned box (negative when they overlap).
float Gap(Vec2 centre, float radius, Vec2 boxCentre, Vec2 half) {
    const float dx = std::max(std::fabs(centre.x - boxCentre.x) - half.x, 0.0f);
    const float dy = std::max(std::fabs(centre.y - boxCentre.y) - half.y, 0.0f);
    if (dx == 0 && dy == 0)
        return -std::min(half.x - std::fabs(centre.x - boxCentre.x),
                         half.y - std::fabs(centre.y - boxCentre.y)) -
               radius;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

class HeroContactsTest : public hero_test::HeroTest {
  protected:
    void SetUp() override {
        HeroTest::SetUp();
        RegisterWorldTemplates();
        BuildLevel(true);
        SpawnHero({0, 0.5f, 0});
    }
    GameObject* Enemy(const char* kind, float x, const char* facing) {
        const nlohmann::json overrides = {{"direction", facing}, {"movable", false}};
        GameObject* e = game::EnemyTemplates::Build(kind, nullptr, &overrides);
        e->transform()->SetPosition({x, 0, 0});
        Physics::SyncTransforms();
        Frames(20);
        return e;
    }
    float HeroRadius() const { return hero->GetComponent<CircleCollider>()->radius(); }
};

// A flung hero hurts the enemy when the two colliders meet, and it is drawn there: the drawn hero
// never trails its body by more than one step of flight.
TEST_F(HeroContactsTest, AFlungHeroTouchesTheEnemyWhereTheCollidersMeetAndIsDrawnThere) {
    GameObject* enemy = Enemy(game::EnemyTemplates::SWORD, 5, "Left");
    auto* heroBody = hero->GetComponent<Rigidbody>();
    auto* box = enemy->GetComponent<BoxCollider>();
    auto* enemyBody = enemy->GetComponent<Rigidbody>();
    float gapAtTouch = 100;
    int touches = 0;
    enemy->GetComponent<game::HealthController>()->OnTakeDamage.AddListener(
        enemy, [&](Vec3, Vec3, int, std::string_view) {
            if (touches++ > 0) return;
            const Vec2 boxCentre = enemyBody->position() + box->offset();
            gapAtTouch = Gap(heroBody->position(), HeroRadius(), boxCentre, box->size() * 0.5f);
        });

    Drag({300, 20});
    ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
    // The kill slows time, so the flight's end is drawn over many frames.
    const float step = static_cast<float>(hero->pullSpeed) * Time::fixedDeltaTime;
    float worstLag = 0;
    for (int i = 0; i < 300 && hero->IsMove(); ++i) {
        Frames(1);
        worstLag =
            std::max(worstLag, (hero->transform()->position().XY() - heroBody->position()).Magnitude());
    }
    EXPECT_FALSE(hero->IsMove());
    ASSERT_EQ(touches, 1);
    EXPECT_NEAR(gapAtTouch, 0, 0.05f) << "the touch is reported when the colliders meet";
    EXPECT_LE(worstLag, step + 0.05f) << "the drawn hero trails its body by at most one step";
}

}  // namespace

namespace {

// Head-on the shield bounces the flung hero back unhurt and keeps its carrier alive; from behind
// the carrier dies to the touch like any enemy.
TEST_F(HeroContactsTest, TheShieldBouncesAHeadOnFlightAndTheCarrierDiesOnlyFromBehind) {
    struct Case {
        const char* facing;
        bool blocked;
    };
    for (const Case c : {Case{"Left", true}, Case{"Right", false}}) {
        SCOPED_TRACE(c.facing);
        GameObject* enemy = Enemy(game::EnemyTemplates::SHIELD, 5, c.facing);
        auto* health = enemy->GetComponent<game::HealthController>();
        int blows = 0;
        health->OnTakeDamage.AddListener(health, [&](Vec3, Vec3, int, std::string_view) { ++blows; });
        const int heroHealth = hero->healthController->CurrentHealth();
        const float startX = hero->transform()->position().x;

        Drag({300, 20});
        ASSERT_TRUE(RunUntil([&] { return hero->IsMove(); }, 1));
        bool bounced = false;
        float furthest = startX;
        RunUntil(
            [&] {
                bounced = bounced || hero->IsHit();
                furthest = std::max(furthest, hero->transform()->position().x);
                return blows > 0 || (bounced && !hero->IsHit());
            },
            3);
        if (c.blocked) {
            EXPECT_TRUE(bounced) << "knocked back by the shield";
            EXPECT_EQ(blows, 0);
            EXPECT_EQ(health->CurrentHealth(), health->MaxHealth());
            EXPECT_EQ(hero->healthController->CurrentHealth(), heroHealth) << "a bounce costs nothing";
            EXPECT_LT(hero->transform()->position().x, furthest - 0.5f)
                << "thrown back towards where it came from";
        } else {
            EXPECT_FALSE(bounced);
            EXPECT_EQ(blows, 1);
            EXPECT_EQ(health->CurrentHealth(), 0);
        }
        Destroy(enemy);
        // Back to the start for the next case.
        hero->transform()->SetPosition({0, 0.5f, 0});
        Frames(60);
    }
}

}  // namespace

namespace {

// A landing touches what it lands on: the hero's body rests against the surface, so the objects
// that react to being touched do.
TEST_F(HeroContactsTest, ALandingNextToAnUnhookedBoxBreaksIt) {
    // The box stands on the floor; the shot hits the floor just before it, and the landing is
    // kept clear of the box's side, against it.
    auto* box = Resources::Instantiate(game::ObjectTemplates::WoodenBox, {3, 0.45f, 0}, {}, nullptr)
                    ->GetComponent<game::WoodenBox>();
    Physics::SyncTransforms();
    const Vec3 hand = hero->gunPointLeft->position();
    const Vec2 aim = Vec2{2.3f, 0} - hand.XY();
    Drag(aim * (200 / aim.Magnitude()));
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    ASSERT_EQ(hero->LastShot()->target->name, "Floor");
    EXPECT_FALSE(box->IsPulled());
    ASSERT_TRUE(RunUntil([&] { return box->isBroken || (!hero->IsMove() && !hero->IsShooting()); }, 3));
    RunUntil([&] { return box->isBroken; }, 0.2);
    EXPECT_TRUE(box->isBroken) << "hero at " << hero->transform()->position().x;
}

TEST_F(HeroContactsTest, AHeroLandingUnderABridgePushesItsPlanksOneAfterAnother) {
    GameObject* bridge = Resources::Instantiate(game::ObjectTemplates::WoodBridge, {0, 5, 0}, {}, nullptr);
    Physics::SyncTransforms();
    std::vector<game::WoodBridge*> planks;
    bridge->GetComponentsInChildren(planks);
    ASSERT_GE(planks.size(), 3u);
    Drag({0, 200});  // straight up at the plank above
    Frames(1);
    ASSERT_NE(hero->LastShot(), nullptr);
    ASSERT_NE(hero->LastShot()->target->GetComponent<game::WoodBridge>(), nullptr);
    ASSERT_TRUE(RunUntil(
        [&] { return std::all_of(planks.begin(), planks.end(), [](auto* p) { return p->isImpacted; }); }, 3));
}

}  // namespace
