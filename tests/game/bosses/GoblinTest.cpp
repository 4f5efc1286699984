/*
 * Drives a hand-built Goblin through its attack, its hit reaction and its death, with timings
 * checked against simulated seconds. GoblinTest::Build registers a bomb resource, adds the
 * Goblin's own parts to what Make returns, activates the boss and wakes it. No clip event is
 * waited for: the tests raise the throw's release themselves through EventTakeDamage. Blows come
 * either from Hit, which damages the health directly, or from Touch, which goes through the
 * contact handler.
 */
#include <cmath>

#include "BossFixture.h"
#include "engine/core/Resources.h"
#include "game/common/Method.h"
#include "game/gameplay/miniboss/BombGoblin.h"
#include "game/gameplay/miniboss/Goblin.h"

using namespace bosses_test;
using engine::Vec3;

namespace {

constexpr const char* BOMB = "Test/BombGoblin";

void RegisterBomb() {
    engine::Resources::Register(BOMB, [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("BombGoblin", parent);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Starts kinematic, without gravity and with its trigger switched off, so a carried bomb
        // neither falls nor touches anything until the game code changes that.
        rb->SetIsKinematic(true);
        rb->SetGravityScale(0);
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(0.3f);
        c->SetIsTrigger(true);
        c->SetEnabled(false);
        auto* b = go->AddComponent<game::BombGoblin>();
        b->body = rb;
        b->bombCollider = c;
        return go;
    });
}

class GoblinTest : public BossTest {
  protected:
    game::Goblin* goblin = nullptr;
    engine::GameObject* hoverboard = nullptr;

    void Build(int maxHealth = 30, std::vector<Vec3> points = {{6, 0, 0}, {-6, 0, 0}}) {
        // Has to come before the two Instantiate calls below, which look the bomb up by this name.
        RegisterBomb();
        goblin = Make<game::Goblin>({0, 0, 0}, maxHealth, 8, std::move(points));
        goblin->modelGoblin = boss.figure;
        hoverboard = engine::GameObject::Create("Hoverboard", boss.model->transform());
        goblin->modelHoverboard = hoverboard;
        goblin->parentBomb = engine::GameObject::Create("Hand", boss.figure->transform());
        goblin->parentBomb->transform()->SetLocalPosition({0.5f, 1, 0});
        goblin->bombTemplate = BOMB;
        // `bomb` sits in the hand and is the one thrown; `bomb2` hangs on the figure and is
        // dropped when the Goblin dies.
        goblin->bomb = engine::Resources::Instantiate(BOMB, goblin->parentBomb->transform())
                           ->GetComponent<game::BombGoblin>();
        goblin->bomb2 =
            engine::Resources::Instantiate(BOMB, boss.figure->transform())->GetComponent<game::BombGoblin>();
        // Activation comes after the last field is set, then the wake-up, then one frame for the
        // boss to start running.
        boss.root->SetActive(true);
        goblin->SetWakeUp(true);
        Frames(1);
    }
    // The release event of the throw clip, whenever a throw is waiting for it.
    void ReleaseWhenThrowing() {
        // Does nothing unless `isThrow` is set, so it can be called every frame without raising
        // stray events.
        if (goblin->isThrow) boss.anim->EventTakeDamage();
    }
    // Deals a fixed 10 as the player, without a contact, so it also works while the collider is
    // off during a reaction. Inside this class the name hides the Hit record type.
    void Hit(Vec3 direction) {
        boss.health->TakeDamage(boss.root->transform()->position(), direction, 10, game::Method::Player,
                                hero);
    }
};

TEST_F(GoblinTest, AttackBarChargesInTwoAndAHalfSecondsThenTwoBombsHomeOnTheHero) {
    BuildHero({4, 0, 0});
    Build();
    Seconds(2.4);
    EXPECT_FALSE(goblin->isAttacking);
    // The bar fills in 2.5 s, so 2.4 s gives 2.4 / 2.5 = 0.96; the next 0.15 s takes it past full
    // and starts the throw.
    EXPECT_NEAR(boss.attackBar->fillAmount(), 0.96f, 0.02f);
    Seconds(0.15);
    EXPECT_TRUE(goblin->isAttacking);
    EXPECT_TRUE(goblin->isThrow);

    // Kept before the release, because the release puts a new bomb into `goblin->bomb`.
    game::BombGoblin* first = goblin->bomb.Get();
    ASSERT_NE(first, nullptr);
    boss.anim->EventTakeDamage();
    EXPECT_FALSE(goblin->isThrow);
    EXPECT_TRUE(first->follow);
    EXPECT_FALSE(first->IsDeactivate);
    ASSERT_NE(goblin->bomb.Get(), nullptr);
    EXPECT_NE(goblin->bomb.Get(), first) << "a new bomb grows in the hand at once";

    const float before = (first->transform()->position() - hero->transform()->position()).Magnitude();
    Seconds(0.25);
    const float after = (first->transform()->position() - hero->transform()->position()).Magnitude();
    EXPECT_NEAR(before - after, 8 * 0.25f, 0.2f) << "homing at 8 units a second";

    // 0.25 + 0.3 = 0.55 s since the first release, just past the 0.5 s gap.
    Seconds(0.3);
    ASSERT_TRUE(goblin->isThrow) << "second throw 0.5 s after the first";
    game::BombGoblin* second = goblin->bomb.Get();
    boss.anim->EventTakeDamage();
    EXPECT_TRUE(second->follow);
    EXPECT_NE(second, first);

    // 0.5 s pause, then the 0.5 s drain.
    Seconds(0.9);
    EXPECT_TRUE(goblin->isAttacking);
    Seconds(0.15);
    EXPECT_FALSE(goblin->isAttacking);
    EXPECT_LT(boss.attackBar->fillAmount(), 0.05f) << "drained, and charging again for the next cycle";
}

TEST_F(GoblinTest, LeavingDuringChargeKeepsTheBarLevel) {
    BuildHero({4, 0, 0});
    Build();
    Seconds(1);
    // Beyond the attack radius of 8, so charging stops at about 1 / 2.5 = 0.4.
    PlaceHero({20, 0, 0});
    Frames(2);
    const float kept = boss.attackBar->fillAmount();
    EXPECT_NEAR(kept, 0.4f, 0.03f);
    Seconds(1);
    EXPECT_FLOAT_EQ(boss.attackBar->fillAmount(), kept);
    PlaceHero({4, 0, 0});
    // From 0.4, 1.4 s adds 0.56 and reaches 0.96, not yet full; 0.2 s more fills the bar. A charge
    // restarted from zero would be at only 0.64 by then.
    Seconds(1.4);
    EXPECT_FALSE(goblin->isAttacking);
    Seconds(0.2);
    EXPECT_TRUE(goblin->isAttacking) << "resumes from the kept level";
}

TEST_F(GoblinTest, StandingHeroTouchedByTheBombTakesTenFromTheBlast) {
    BuildHero({3, 1, 0});
    Build();
    Seconds(2.55);
    ASSERT_TRUE(goblin->isThrow);
    game::BombGoblin* b = goblin->bomb.Get();
    boss.anim->EventTakeDamage();
    // Polls for up to 120 frames and stops at the first hit, so the check does not depend on the
    // exact flight time.
    for (int i = 0; i < 120 && heroHits.empty(); ++i) Frames(1);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::Bomb);
    EXPECT_EQ(heroHits[0].health, 90);
    EXPECT_TRUE(b->isExplode);
}

TEST_F(GoblinTest, BombBattedBackByTheFlyingHeroHurtsTheGoblin) {
    BuildHero({5, 1, 0});
    Build();
    Seconds(2.55);
    ASSERT_TRUE(goblin->isThrow);
    game::BombGoblin* b = goblin->bomb.Get();
    // Set before the release, so the hero already counts as flying when the bomb arrives. The same
    // contact with a standing hero would set off the blast on him.
    heroState->move = true;
    boss.anim->EventTakeDamage();
    for (int i = 0; i < 120 && !b->isReturn; ++i) Frames(1);
    ASSERT_TRUE(b->isReturn) << "the flying hero strikes the bomb";
    EXPECT_TRUE(heroHits.empty());
    // After the strike the bomb needs time to fly back; the damage then takes the Goblin from 30
    // to 20.
    for (int i = 0; i < 60 && boss.hits.empty(); ++i) Frames(1);
    ASSERT_EQ(boss.hits.size(), 1u);
    EXPECT_EQ(boss.hits[0].cause, game::Method::Bomb);
    EXPECT_EQ(boss.health->currentHealth, 20);
    EXPECT_TRUE(goblin->isHit) << "the hit reaction follows";
    EXPECT_EQ(goblin->countHit, 1);
}

TEST_F(GoblinTest, KnockBackStopsAtAWallOrAfterThreeUnits) {
    BuildHero({30, 0, 0});
    Build();
    // Nothing stands in the way yet, so the full 3 units are free. With the wall in place only the
    // direction facing it gets shorter.
    EXPECT_FLOAT_EQ(goblin->KnockBackDistance({1, 0, 0}), 3);
    // Wall face at x = 2; the swept box (0.95 of half a unit wide) starts 0.475 from the centre.
    Wall({2.5f, 0}, {1, 6});
    EXPECT_NEAR(goblin->KnockBackDistance({1, 0, 0}), 2 - 0.475f, 0.02f);
    EXPECT_FLOAT_EQ(goblin->KnockBackDistance({-1, 0, 0}), 3);
}

TEST_F(GoblinTest, EachHitFliesTheFigureBackThenMovesTheGoblinToItsNextPoint) {
    BuildHero({30, 0, 0});
    // 40 health leaves 10 after the three hits below, so none of them is fatal and the third finds
    // no point left.
    Build(40);
    Wall({2.5f, 0}, {1, 6});
    Hit({1, 0, 0});
    EXPECT_TRUE(goblin->isHit);
    EXPECT_FALSE(goblin->collider->enabled());
    Seconds(0.8);
    // The figure stops at 2 - 0.475 = 1.525, short of the wall, and the hoverboard has to go with
    // it.
    EXPECT_NEAR(boss.figure->transform()->position().x, 1.525f, 0.03f);
    EXPECT_NEAR(hoverboard->transform()->position().x, 1.525f, 0.03f);
    // Re-anchored at 0.95 s, then 4.475 units at 8 a second.
    Seconds(0.2 + 4.475 / 8 + 0.1);
    EXPECT_FALSE(goblin->isHit);
    EXPECT_TRUE(goblin->collider->enabled());
    EXPECT_NEAR(boss.root->transform()->position().x, 6, 1e-3f);
    EXPECT_NEAR(boss.figure->transform()->position().x, 6, 1e-3f);
    // The figure is back under the model, so later moves of the root carry it again.
    EXPECT_EQ(boss.figure->transform()->parent(), boss.model->transform());

    Hit({-1, 0, 0});
    // Room for 15 units, the 12 between the points plus a full 3 of knock-back; the real path is
    // shorter, so the Goblin has arrived by then.
    Seconds(0.95 + 15.0 / 8 + 0.1);
    EXPECT_NEAR(boss.root->transform()->position().x, -6, 1e-3f);

    // Past the last point: stays where the knock-back left it and can be hurt again.
    Hit({-1, 0, 0});
    Seconds(1.1);
    EXPECT_FALSE(goblin->isHit);
    EXPECT_TRUE(goblin->collider->enabled());
    EXPECT_NEAR(boss.root->transform()->position().x, -9, 1e-3f);
}

TEST_F(GoblinTest, DyingDuringAHitReactionEndsItWhereItIs) {
    BuildHero({30, 0, 0});
    Build(20);
    Hit({1, 0, 0});
    Seconds(0.3);
    // Lands 0.3 s into the first reaction, before the move to the next point has begun, and takes
    // the last 10 of 20 health.
    Hit({1, 0, 0});
    EXPECT_TRUE(goblin->isDied);
    const float x = boss.root->transform()->position().x;
    Seconds(2.5);
    EXPECT_FLOAT_EQ(boss.root->transform()->position().x, x) << "not carried on to the next point";
    EXPECT_FALSE(boss.canvas->activeSelf());
    // The bomb was created kinematic, so a dynamic body shows that dying let it go.
    EXPECT_TRUE(goblin->bomb2->body->bodyType() == engine::RigidbodyType::Dynamic)
        << "the carried bomb is dropped";
}

TEST_F(GoblinTest, HealthBarShowsHalfOverHalfASecond) {
    BuildHero({30, 0, 0});
    Build(40);
    Hit({1, 0, 0});
    Hit({1, 0, 0});
    // Two hits take 40 to 20, so the bar heads for 0.5. Halfway through the half second it is
    // still above that, and at 0.55 s it has settled.
    Seconds(0.25);
    EXPECT_GT(boss.hpBar->fillAmount(), 0.5f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(boss.hpBar->fillAmount(), 0.5f);
    EXPECT_EQ(goblin->countHit, 2) << "a hit during the reaction still counts";
}

TEST_F(GoblinTest, TurnsOnlyTowardAFlyingHero) {
    BuildHero({-5, 0, 0});
    Build();
    Frames(2);
    EXPECT_EQ(goblin->bodyDirection, game::Direction::Right) << "a standing hero is not followed";
    // The hero stays where he is; only the flag changes, so the turn must come from flying and not
    // from his position.
    heroState->move = true;
    Frames(1);
    EXPECT_EQ(goblin->bodyDirection, game::Direction::Left);
    EXPECT_FLOAT_EQ(boss.attackArea->direction.x, -1);
    Seconds(0.6);
    EXPECT_NEAR(boss.model->transform()->eulerAngles().y, 270, 0.5f);
}

TEST_F(GoblinTest, HitDuringAThrowLetsTheAttackGoOn) {
    BuildHero({4, 0, 0});
    Build(40);
    Seconds(2.55);
    ASSERT_TRUE(goblin->isThrow);
    // Both flags are down as soon as the hit returns, with no frame in between.
    Hit({0, 1, 0});
    EXPECT_FALSE(goblin->isThrow);
    EXPECT_FALSE(goblin->isAttacking);
}

TEST_F(GoblinTest, ScriptedFightTheFlyingHeroWins) {
    BuildHero({4, 0, 0});
    Build(30);
    int deaths = 0;
    goblin->OnDeath.AddListener(goblin, [&] { ++deaths; });
    // Lets the Goblin attack for 300 frames first, releasing each waiting throw, so the fight
    // starts from a boss in mid-cycle and not from a fresh one.
    for (int t = 0; t < 300; ++t) {
        ReleaseWhenThrowing();
        Frames(1);
    }
    const int landed = FightToDeath(goblin, 10);
    // 30 health at 10 a touch makes three, well under the limit of 10 touches.
    EXPECT_EQ(landed, 3);
    EXPECT_TRUE(goblin->isDied);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(boss.canvas->activeSelf());
    EXPECT_FALSE(boss.attackArea->enabled());
    EXPECT_EQ(boss.hits.back().cause, game::Method::Player);
    // Touches after death are ignored.
    Touch(goblin, hero, {0, 0});
    EXPECT_EQ(boss.hits.size(), 3u);
}

TEST_F(GoblinTest, DumbbellTouchHurtsAlongItsPath) {
    BuildHero({30, 0, 0});
    Build();
    engine::GameObject* bell = engine::GameObject::Create("Dumbbell");
    bell->tag = game::Tag::Dumbbell;
    // Straight above the contact at (0, 1), so the blow points straight down and its y is -1.
    bell->transform()->SetPosition({0, 3, 0});
    Touch(goblin, bell, {0, 1});
    ASSERT_EQ(boss.hits.size(), 1u);
    EXPECT_EQ(boss.hits[0].cause, game::Method::Dumbbell);
    EXPECT_NEAR(boss.hits[0].force.y, -1, 1e-5f);
    // A standing hero's touch does nothing.
    Frames(120);
    Touch(goblin, hero, {0, 0});
    EXPECT_EQ(boss.hits.size(), 1u);
}

}  // namespace
