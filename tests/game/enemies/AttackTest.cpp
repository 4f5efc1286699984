/*
 * Tests how sword, gun and bomb hurt the hero, and when they must not. The fixtures and tests put
 * the bodies together by hand, place the hero, let game time pass and then read `heroHits`, where
 * a blow leaves its cause, its force and the hero's health after it. For the sword, Run also
 * stands in for the animation: it watches the current clip and sends the damage event itself.
 * Bullets and bombs need no such help and are advanced with Step.
 */
#include <vector>

#include "NormalEnemyFixture.h"
#include "engine/core/Resources.h"
#include "game/common/Animation.h"
#include "game/common/Method.h"
#include "game/gameplay/enemy/normal/BulletGun.h"
#include "game/gameplay/enemy/normal/Gun.h"
#include "support/AllocationCounter.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/gameplay/objects/Bomb.h"
#include "kit/events/EventDispatcher.h"

using namespace engine;
using namespace enemies_test;

namespace {

// A sword enemy at the origin with nested areas of 6, 4 and 2. A hero at x = 3 is inside the first
// two, and one at x = 1 is inside all three.
class SwordTest : public NormalEnemyTest {
  protected:
    game::SwordNormalEnemy* enemy = nullptr;
    // The times at which Run saw a swing begin.
    std::vector<double> swings;
    // Kept between calls of Run, so that a swing running across two calls is not counted twice.
    bool wasSwinging = false;

    void SetUp() override {
        NormalEnemyTest::SetUp();
        // Far outside the largest area, so that no attack is under way before a test moves the
        // hero.
        BuildHero({20, 0, 0});
        GameObject* go = EnemyBody("Sword", {0, 0, 0});
        enemy = Wire<game::SwordNormalEnemy>(go);
        enemy->feelArea = Area(go, "Feel", 6);
        enemy->detectArea = Area(go, "Detect", 4);
        enemy->attackArea = Area(go, "Attack", 2);
        // Activated and woken after the areas are assigned, so the enemy has them from its first
        // frame.
        go->SetActive(true);
        enemy->SetWakeUp(true);
        rt->Frames(1);
    }
    // Plays the role of the swing clip: the blow lands as the swing starts.
    void Run(double seconds) {
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            rt->Frames(1);
            const bool swinging = enemy->animController->CurrentAnim() == game::Animation::Enemy::Attack_1;
            // The clip stays current for many frames; the blow lands on the first of them alone.
            if (swinging && !wasSwinging) {
                swings.push_back(Time::time());
                enemy->animController->EventTakeDamage();
            }
            wasSwinging = swinging;
        }
    }
};

TEST_F(SwordTest, ThreeAreasThenASwingAfterOneAndAHalfSecondsAndEveryThreePointSeven) {
    PlaceHero({3, 0, 0});  // feel and detect only
    Run(0.1);
    EXPECT_TRUE(enemy->isPlayerInAreaFeel);
    EXPECT_TRUE(enemy->isPlayerInAreaDetect);
    EXPECT_FALSE(enemy->isPlayerInAreaAttack);
    EXPECT_EQ(enemy->animController->CurrentAnim(), game::Animation::Enemy::Idle_Attack);

    const double entered = Time::time();
    PlaceHero({1, 0, 0});
    // With the first swing at 1.5 and 3.7 between swings, they fall at 1.5, 5.2 and 8.9, so 9
    // seconds hold three.
    Run(9);
    ASSERT_GE(swings.size(), 3u);
    EXPECT_NEAR(swings[0] - entered, 1.5, 0.05);
    EXPECT_NEAR(swings[1] - swings[0], 3.7, 0.05);
    EXPECT_NEAR(swings[2] - swings[1], 3.7, 0.05);
    // One hit for each swing: none misses and none lands twice.
    ASSERT_EQ(heroHits.size(), swings.size());
    EXPECT_EQ(heroHits[0].cause, game::Method::Sword);
    EXPECT_EQ(heroHits[0].health, 90);
    EXPECT_FLOAT_EQ(heroHits[0].force.x, 1.0f);
}

TEST_F(SwordTest, NoSwingWhenTheHeroLeavesWithinOneAndAHalfSecondsOrWhenTheHeroDies) {
    PlaceHero({1, 0, 0});
    // Leaves 0.3 seconds before the swing is due. The 3 seconds that follow run well past that
    // moment, so a swing that was not called off would show.
    Run(1.2);
    PlaceHero({3, 0, 0});
    Run(3);
    EXPECT_TRUE(swings.empty());

    PlaceHero({1, 0, 0});
    Run(0.5);
    // The flags are checked with no frame in between, so the event itself has to clear them. The
    // hero's body still stands at x = 1, inside all three areas, and the run afterwards shows that
    // this starts no new swing.
    kit::EventDispatcher::Instance()->PostEvent(kit::EventID::PlayerDied, std::string("Sword"));
    EXPECT_FALSE(enemy->isPlayerInAreaFeel);
    EXPECT_FALSE(enemy->isPlayerInAreaDetect);
    EXPECT_FALSE(enemy->isPlayerInAreaAttack);
    Run(3);
    EXPECT_TRUE(swings.empty());
    EXPECT_TRUE(heroHits.empty());
}

TEST_F(NormalEnemyTest, BulletsDoTenWithGunToTheHeroAndDieHarmlesslyOnWalls) {
    BuildHero({3, 0, 0});
    GameObject* wall = Wall({-3, 0}, {0.5f, 4});
    auto shoot = [](Vec3 from, Vec3 dir) {
        GameObject* b = GameObject::Create("Bullet");
        b->transform()->SetPosition(from);
        b->AddComponent<Rigidbody>()->SetGravityScale(0);
        b->AddComponent<CircleCollider>()->SetRadius(0.1f);
        auto* bullet = b->AddComponent<game::BulletGun>();
        bullet->direction = dir;
        // A Ref turns false once its object is destroyed, which lets the test ask about a bullet
        // that may be gone.
        return Ref<GameObject>(b);
    };
    Ref<GameObject> toWall = shoot({-0.5f, 0, 0}, {-1, 0, 0});
    Ref<GameObject> toHero = shoot({0.5f, 0, 0}, {1, 0, 0});
    Step(1);
    // These bullets belong to no gun and are destroyed on impact. One fired by a gun is switched
    // off and kept, as the next test shows.
    EXPECT_FALSE(toWall);
    EXPECT_FALSE(toHero);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::Gun);
    EXPECT_EQ(heroHits[0].health, 90);
    EXPECT_TRUE(wall->activeSelf());
}

TEST_F(NormalEnemyTest, AGunFiresItsSpentBulletAgainWithoutMakingANewOne) {
    // The hero is out of the way on the other side: the gun fires to the left.
    BuildHero({30, 0, 0});
    Wall({-3, 0}, {0.5f, 4});
    Resources::Register("Test/Bullet", [](Transform* parent) {
        GameObject* b = GameObject::Create("Bullet", parent);
        b->AddComponent<Rigidbody>()->SetGravityScale(0);
        b->AddComponent<CircleCollider>()->SetRadius(0.1f);
        // At this speed the wall, about 3 units away, is reached in roughly a tenth of a second,
        // long before the 10 seconds are over.
        b->AddComponent<game::BulletGun>()->speed = 30;
        return b;
    });
    auto* gun = GameObject::Create("Gun")->AddComponent<game::Gun>();
    gun->bulletTemplate = "Test/Bullet";
    gun->Fire({-1, 0, 0});
    GameObject* first = gun->bullet->gameObject();
    Step(10);
    ASSERT_FALSE(first->activeSelf()) << "spent on the wall";
    {
        // The block limits the counting to the second shot. Zero allocations means that neither an
        // object nor a component was made for it.
        testing_support::AllocationCounter allocations;
        gun->Fire({-1, 0, 0});
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(gun->bullet->gameObject(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NEAR(first->transform()->position().x, 0, 1e-4f) << "back at the muzzle";
    Step(10);
    EXPECT_FALSE(first->activeSelf()) << "spent again";
    EXPECT_TRUE(heroHits.empty());

    // Taken before the gun is destroyed, while the bullet still exists. The step after Destroy
    // gives the removal time to happen.
    Ref<GameObject> spare = first;
    engine::Destroy(gun->gameObject());
    Step(1);
    EXPECT_FALSE(spare) << "a spent bullet goes with its gun";
}

class BombTest : public NormalEnemyTest {
  protected:
    game::Bomb* bomb = nullptr;
    game::HealthController* thrower = nullptr;

    void SetUp() override {
        NormalEnemyTest::SetUp();
        GameObject* enemy = EnemyBody("Thrower", {0, 0, 0});
        thrower = enemy->GetComponent<game::HealthController>();
        thrower->SetMaxHealth(30, 30);
        enemy->SetActive(true);
        GameObject* b = GameObject::Create("Bomb");
        b->transform()->SetPosition({0, 1, 0});
        auto* rb = b->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetGravityScale(0);
        auto* c = b->AddComponent<CircleCollider>();
        c->SetRadius(0.2f);
        c->SetIsTrigger(true);
        // The tests do not switch the collider on again; from the throw onwards that is up to the
        // bomb.
        c->SetEnabled(false);
        bomb = b->AddComponent<game::Bomb>();
        bomb->collider = c;
        bomb->rigidbody = rb;
    }
};

TEST_F(BombTest, AThrownBombExplodesForTenAtItsLandingPointAndOnlyNearTheHero) {
    BuildHero({4, 0, 0});
    // The hero stands still here. With `move` set, as in the next test, touching the bomb sends it
    // back instead.
    heroState->move = false;
    bomb->Throw({0, 1, 0}, {4, 0, 0});
    EXPECT_FLOAT_EQ(bomb->transform()->localScale().y, 1.0f);  // thrown to the right: not mirrored
    Step(1.5);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::Bomb);
    EXPECT_EQ(heroHits[0].health, 90);
    // The bomb is marked as spent by 1.5 seconds and its object is inactive by 2.
    EXPECT_TRUE(bomb->IsDeactivate);
    Step(0.5);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
}

TEST_F(BombTest, AFlyingHeroBatsItBackOntoItsThrower) {
    // Halfway between the throw's start at x = 0 and its target at 4, so the bomb meets the hero
    // in the air.
    BuildHero({2, 2.2f, 0});  // on the top of the arc
    heroState->move = true;
    bomb->Throw({0, 0, 0}, {4, 0, 0});
    Step(3);
    EXPECT_TRUE(bomb->IsReturn());
    EXPECT_TRUE(heroHits.empty());
    // The thrower started with 30 and loses the same ten that the hero would have lost.
    EXPECT_EQ(thrower->CurrentHealth(), 20);
}

}  // namespace
