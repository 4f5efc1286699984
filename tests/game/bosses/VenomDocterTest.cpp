/*
 * Runs two more bosses on the shared fixture: Venom, whose blast opens a hit area for a short
 * time, and Docter, whose beam strikes when the test raises the clip event. Each derived Build
 * wires the extra parts onto the body from Make, activates the boss and wakes it, so the times in
 * the tests count from about the start of the first charge. Both suites end with a scripted fight
 * through FightToDeath.
 */
#include "BossFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Method.h"
#include "game/gameplay/miniboss/Docter.h"
#include "game/gameplay/miniboss/Venom.h"

using namespace bosses_test;
using engine::Vec3;

namespace {

class VenomTest : public BossTest {
  protected:
    game::Venom* venom = nullptr;
    game::Detect* hitArea = nullptr;

    void Build(int maxHealth = 30) {
        venom = Make<game::Venom>({0, 0, 0}, maxHealth, 8, {{5, 0, 0}, {-5, 0, 0}});
        venom->modelVenom = boss.figure;
        hitArea = engine::GameObject::Create("HitArea", boss.root->transform())->AddComponent<game::Detect>();
        // Smaller than the attack radius of 8: a hero at 6 sets off the attack but is outside the
        // blast, while one at 2 is inside both.
        hitArea->visionRadius = 3;
        hitArea->visionAngle = 360;
        hitArea->heightTarget = 0;
        hitArea->target = hero;
        venom->hitArea = hitArea;
        venom->fxHit =
            engine::GameObject::Create("Fx", boss.root->transform())->AddComponent<engine::ParticleSystem>();
        boss.root->SetActive(true);
        venom->SetWakeUp(true);
        Frames(1);
    }
};

TEST_F(VenomTest, BlastHurtsTheHeroInsideOncePerBlast) {
    BuildHero({2, 0, 0});
    Build();
    EXPECT_FALSE(hitArea->enabled());
    // The blast is due at 2.5 + 0.4 = 2.9 s, so 2.85 s is just before it and 3.0 s just after.
    Seconds(2.85);
    EXPECT_TRUE(heroHits.empty()) << "no hit before the 2.5 s charge and 0.4 s wind-up";
    Seconds(0.15);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(heroHits[0].cause, game::Method::MiniBoss);
    EXPECT_EQ(heroHits[0].health, 90);
    // The blast costs health but gives no push.
    EXPECT_FLOAT_EQ(heroHits[0].force.Magnitude(), 0);
    Seconds(0.5);
    EXPECT_FALSE(hitArea->enabled()) << "the window closes after 0.5 s";
    // Next blast: 4.4 s cycle from the first charge's start.
    Seconds(3.7);
    EXPECT_EQ(heroHits.size(), 1u);
    Seconds(0.4);
    EXPECT_EQ(heroHits.size(), 2u);
}

TEST_F(VenomTest, HeroOutsideTheHitAreaIsSpared) {
    BuildHero({6, 0, 0});
    Build();
    Seconds(4);
    EXPECT_TRUE(heroHits.empty());
}

TEST_F(VenomTest, LeavingDuringTheWindUpCancelsTheBlast) {
    BuildHero({2, 0, 0});
    Build();
    // 0.1 s into the wind-up: the bar is full but the blast has not opened yet.
    Seconds(2.6);
    PlaceHero({20, 0, 0});
    // Waits well past the moment the blast was due before the hero returns, so a blast that was
    // only delayed would show up as a hit.
    Seconds(1);
    PlaceHero({2, 0, 0});
    Frames(2);
    EXPECT_TRUE(heroHits.empty());
    EXPECT_FALSE(hitArea->enabled());
    EXPECT_FLOAT_EQ(boss.attackBar->fillAmount(), 1) << "bar level kept";
}

TEST_F(VenomTest, HitJumpsToTheNextPointAndReopensTheAttackArea) {
    BuildHero({30, 0, 0});
    Build();
    boss.health->TakeDamage({0, 0, 0}, {-1, 0, 0}, 10, game::Method::Player, hero);
    EXPECT_TRUE(venom->isHit);
    EXPECT_FALSE(boss.attackArea->enabled());
    Seconds(0.9);
    EXPECT_NEAR(boss.figure->transform()->position().x, -3, 1e-3f);
    // From -3 to the point at 5 is 8 units, one second at 8 a second, plus a margin that also
    // covers the rest of the knock-back phase.
    Seconds(8.0 / 8 + 0.1);
    EXPECT_FALSE(venom->isHit);
    EXPECT_TRUE(boss.attackArea->enabled());
    EXPECT_NEAR(boss.root->transform()->position().x, 5, 1e-3f);
}

TEST_F(VenomTest, ScriptedFightTheFlyingHeroWins) {
    BuildHero({2, 0, 0});
    Build(30);
    // Past the first blast at 2.9 s and before the next, so the hero has been hit exactly once.
    Seconds(3.5);
    EXPECT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(FightToDeath(venom, 10), 3);
    EXPECT_TRUE(venom->isDied);
    EXPECT_FALSE(boss.canvas->activeSelf());
}

class DocterTest : public BossTest {
  protected:
    game::Docter* docter = nullptr;
    engine::ParticleSystem* fx = nullptr;

    void Build(int maxHealth = 30) {
        docter = Make<game::Docter>({0, 0, 0}, maxHealth, 8, {{5, 0, 0}, {-5, 0, 0}});
        docter->modelVenom = boss.figure;
        docter->body = engine::GameObject::Create("Body", boss.model->transform());
        docter->body->transform()->SetLocalPosition({0, 1, 0});
        // Selects layer 0 alone, the one on which the beam finds the box from Wall.
        docter->layerMask = 1 << 0;
        // Has no parent, so its position shows where the beam put it and does not follow the boss.
        fx = engine::GameObject::Create("Fx")->AddComponent<engine::ParticleSystem>();
        docter->fxHit = fx;
        boss.root->SetActive(true);
        docter->SetWakeUp(true);
        Frames(1);
    }
};

TEST_F(DocterTest, BeamBandIsExclusiveAndReachesBehind) {
    BuildHero({30, 0, 0});
    Build();
    struct Case {
        Vec3 at;
        bool hit;
    } cases[] = {
        {{3, 1.77f, 0}, false}, {{3, 1.76f, 0}, true},  {{3, -1.25f, 0}, false},
        {{3, -1.24f, 0}, true}, {{-40, 0.5f, 0}, true}, {{900, 0, 0}, true},
    };
    for (const Case& c : cases) {
        PlaceHero(c.at);
        const size_t before = heroHits.size();
        // Here TakeDamage deals the beam's damage to the hero; it is not damage to the boss.
        // Calling it directly leaves out charge and clip.
        docter->TakeDamage();
        // Only height decides: y must lie strictly between -1.25 and 1.77, while x can be -40
        // behind the boss or 900 ahead.
        EXPECT_EQ(heroHits.size() > before, c.hit) << "hero at y " << c.at.y << ", x " << c.at.x;
    }
    EXPECT_EQ(heroHits.back().cause, game::Method::MiniBoss);
}

TEST_F(DocterTest, BeamMarksTheFirstObstacleItFaces) {
    BuildHero({3, 0, 0});
    Wall({10.5f, 0}, {1, 10});
    Build();
    Seconds(2.6);
    EXPECT_TRUE(docter->isAttacking);
    // The wall is 1 wide around 10.5, so its near face is at 10 and the effect sits 0.1 in front
    // of it. The hero at 3 is nearer but does not stop the beam. The height of 1 is that of
    // `body`.
    EXPECT_NEAR(fx->transform()->position().x, 10 - 0.1f, 1e-3f);
    EXPECT_NEAR(fx->transform()->position().y, 1, 1e-3f);
    // Strike event of the attack clip.
    boss.anim->EventTakeDamage();
    EXPECT_EQ(heroHits.size(), 1u);
}

TEST_F(DocterTest, LeavingAfterTheBeamKeepsTheAttackFlag) {
    BuildHero({3, 0, 0});
    Build();
    Seconds(2.6);
    ASSERT_TRUE(docter->isAttacking);
    PlaceHero({30, 0, 0});
    // No strike event is raised here, so nothing ends the attack: the flag stays up although the
    // hero has left the area. Venom, by contrast, cancels its wind-up.
    Seconds(2);
    EXPECT_TRUE(docter->isAttacking);
    EXPECT_FALSE(docter->isPlayerInAreaAttack);
}

TEST_F(DocterTest, ScriptedFightTheFlyingHeroWins) {
    BuildHero({3, 0, 0});
    Build(30);
    Seconds(2.6);
    // Raised by hand to deal the one beam hit before the hero starts his own attack.
    boss.anim->EventTakeDamage();
    EXPECT_EQ(heroHits.size(), 1u);
    EXPECT_EQ(FightToDeath(docter, 10), 3);
    EXPECT_TRUE(docter->isDied);
    EXPECT_FALSE(boss.canvas->activeSelf());
    EXPECT_FALSE(boss.attackArea->enabled());
}

}  // namespace
