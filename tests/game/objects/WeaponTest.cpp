#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/FxBombProvider.h"
#include "game/common/pool/FxHitObjectProvider.h"
#include "game/gameplay/enemy/normal/BulletGun.h"
#include "game/gameplay/miniboss/BombGoblin.h"
#include "game/gameplay/objects/Axe.h"
#include "game/gameplay/objects/Bomb.h"
#include "game/objects/ObjectsFixture.h"
#include "kit/events/EventDispatcher.h"

namespace objects_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using kit::EventDispatcherExtension;
using kit::EventID;

class WeaponTest : public ObjectsTest {
  protected:
    // Works for a class that has rigidbody and collider fields to link. The body is kinematic and
    // weightless, so the flight comes from the weapon's own code, and the trigger collider reports
    // contacts without pushing.
    template <typename W>
    W* Weapon(Vec3 at) {
        GameObject* go = GameObject::Create("Weapon");
        go->tag = game::Tag::Axe;
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetGravityScale(0);
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(0.25f);
        c->SetIsTrigger(true);
        W* w = go->AddComponent<W>();
        w->rigidbody = rb;
        w->collider = c;
        return w;
    }
};

TEST_F(WeaponTest, AnAxeMetByAStandingHeroHurtsTheHeroAndSwitchesOff) {
    std::vector<Blow> heroBlows;
    HeroDouble* hero = Hero({4, 0}, &heroBlows);
    game::Axe* axe = Weapon<game::Axe>({0, 0, 0});
    axe->Throw({0, 0, 0}, {4, 0, 0});
    EXPECT_FALSE(axe->IsDeactivate);
    EXPECT_EQ(axe->transform()->parent(), level->transform());
    // Forty steps are 0.8 s, which leaves a margin after the flight.
    Steps(40);  // 0.5 s of flight covers the 4 units at 8 per second
    ASSERT_EQ(heroBlows.size(), 1u);
    EXPECT_EQ(heroBlows[0].method, game::Method::Axe);
    EXPECT_EQ(hero->GetComponent<game::HealthController>()->currentHealth, 90);
    // The hit ends the weapon's active life at once, but its object is switched off only later,
    // within the next 0.4 s.
    EXPECT_TRUE(axe->IsDeactivate);
    EXPECT_FALSE(axe->IsReturn());
    Steps(20);
    EXPECT_FALSE(axe->gameObject()->activeSelf());
}

TEST_F(WeaponTest, AnAxeMetInFlightReturnsAtFifteenAndCanKillItsThrower) {
    std::vector<Blow> enemyBlows, heroBlows;
    GameObject* thrower = Victim(game::Tag::Enemy, {-3, 0}, &enemyBlows);
    // With ten points of health a single hit of ten kills, which the check for zero or less below
    // relies on.
    thrower->GetComponent<game::HealthController>()->SetMaxHealth(10, 10);
    HeroDouble* hero = Hero({3.5f, 1}, &heroBlows);  // in the arc's way as it comes down
    // Moving is what makes this hero strike the axe back; the standing hero of the previous test
    // was hurt.
    hero->move = true;
    game::Axe* axe = Weapon<game::Axe>({0, 0, 0});
    // The first argument is the thrower's place at x = -3, to which the axe flies back. The axe
    // itself starts from its own position at 0.
    axe->Throw({-3, 0, 0}, {4, 0, 0});
    for (int i = 0; i < 40 && !axe->IsReturn(); ++i) Steps(1);
    ASSERT_TRUE(axe->IsReturn());
    EXPECT_LT(axe->Direction().x, -0.9f);  // back towards the thrower
    const float x0 = axe->transform()->position().x;
    // Six steps are 0.12 s, in which an axe at 15 units per second covers 1.8 units.
    Steps(6);
    const float covered = x0 - axe->transform()->position().x;
    EXPECT_NEAR(covered / (6 * engine::Time::fixedDeltaTime), 15, 1.5f);
    // Thirty more steps allow another nine units, enough to reach the thrower from anywhere on the
    // outward path.
    Steps(30);
    ASSERT_EQ(enemyBlows.size(), 1u);
    EXPECT_EQ(enemyBlows[0].method, game::Method::Axe);
    EXPECT_LE(enemyBlows[0].health, 0);
    // The blow pushes in the direction of the return flight, away from the hero.
    EXPECT_LT(enemyBlows[0].force.x, -0.9f);
    EXPECT_TRUE(heroBlows.empty());
}

TEST_F(WeaponTest, SpinAndMirrorFollowTheThrowsHorizontalDirection) {
    struct Case {
        float targetX;
        float spinAxe, spinBomb, scaleY;
    } cases[] = {{5, 450, 360, 1}, {-5, -450, -360, -1}};
    for (const Case& c : cases) {
        game::Axe* axe = Weapon<game::Axe>({0, 5, 0});
        game::Bomb* bomb = Weapon<game::Bomb>({0, 5, 0});
        axe->Throw({0, 5, 0}, {c.targetX, 5, 0});
        bomb->Throw({0, 5, 0}, {c.targetX, 5, 0});
        // No step has run since the throw, so Throw itself must set both the spin and the mirrored
        // scale.
        EXPECT_EQ(axe->spin.x, c.spinAxe) << c.targetX;
        EXPECT_EQ(bomb->spin.x, c.spinBomb) << c.targetX;
        EXPECT_EQ(axe->transform()->localScale().y, c.scaleY) << c.targetX;
        EXPECT_EQ(bomb->transform()->localScale().y, c.scaleY) << c.targetX;
    }
}

TEST_F(WeaponTest, ABombNotMetExplodesWhereItLandsAndHurtsOnlyAHeroInReach) {
    struct Case {
        float heroX;
        // The bomb lands at x = 4 with a radius of 0.25, so it reaches 4.25. A hero at 4.6 begins
        // at 4.3 and isn't touched in flight, but is caught by the blast.
        size_t blows;
    } cases[] = {{4.6f, 1}, {6.0f, 0}};  // just past the landing point (in the blast), then out of it
    for (const Case& c : cases) {
        std::vector<Blow> blows;
        HeroDouble* hero = Hero({c.heroX, 0}, &blows);
        game::Bomb* bomb = Weapon<game::Bomb>({0, 0, 0});
        bomb->Throw({0, 0, 0}, {4, 0, 0});
        Steps(45);
        EXPECT_TRUE(bomb->IsDeactivate) << c.heroX;
        EXPECT_EQ(ActiveIn(game::FxBombProvider::Instance()), 1) << c.heroX;
        // The count is asserted first because the checks below read the first blow.
        ASSERT_EQ(blows.size(), c.blows) << c.heroX;
        if (c.blows) {
            EXPECT_EQ(blows[0].method, game::Method::Bomb);
            EXPECT_EQ(blows[0].health, 90);
            EXPECT_EQ(blows[0].force.Magnitude(), 0);
        }
        // The hero's listener points to this round's local list, so the hero must not outlive it.
        engine::Destroy(hero->gameObject());
        rt->Seconds(3);  // the blast effect returns to its pool
    }
}

TEST_F(WeaponTest, ABombBattedBackExplodesAtTheThrower) {
    std::vector<Blow> enemyBlows;
    Victim(game::Tag::Enemy, {-3, 0}, &enemyBlows);
    HeroDouble* hero = Hero({3.5f, 1});
    hero->move = true;
    game::Bomb* bomb = Weapon<game::Bomb>({0, 0, 0});
    bomb->Throw({-3, 0, 0}, {4, 0, 0});
    // In 1.6 s the bomb flies out, is struck, comes back and bursts.
    Steps(80);
    ASSERT_EQ(enemyBlows.size(), 1u);
    EXPECT_EQ(enemyBlows[0].method, game::Method::Bomb);
    // One blast takes ten of the hundred points. Unlike the blast at a landing point, it pushes
    // its victim along the return flight.
    EXPECT_EQ(enemyBlows[0].health, 90);
    EXPECT_LT(enemyBlows[0].force.x, -0.9f);
}

// A weapon already in the air when the last enemy dies lands or bursts as usual, but the won
// level's hero takes nothing from it; one re-armed after the end knows it from the play record.
TEST_F(WeaponTest, AWeaponInTheAirWhenTheLevelEndsHurtsNoOne) {
    struct Case {
        bool bomb;
        bool rearmedAfterEnd;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        const std::string name =
            std::string(c.bomb ? "bomb" : "axe") + (c.rearmedAfterEnd ? " re-armed" : "");
        // The previous round left the level ended, so the record is put back and the start event
        // posted to open a new one.
        Record().state = game::PlayState::Loaded;
        EventDispatcherExtension::PostEvent(this, EventID::PlayGame);
        std::vector<Blow> blows;
        // The hero's near side is at 4.3 - 0.3 = 4.0, right on the landing point, so in play the
        // weapon would hurt it.
        HeroDouble* hero = Hero({4.3f, 0}, &blows);
        // Both branches of the conditional need a common type, so one is cast to the base class
        // and the other converts to it.
        game::ThrownWeapon* w = c.bomb ? static_cast<game::ThrownWeapon*>(Weapon<game::Bomb>({0, 0, 0}))
                                       : Weapon<game::Axe>({0, 0, 0});
        rt->Frames(1);
        if (c.rearmedAfterEnd) {
            w->gameObject()->SetActive(false);
            // Only the record is changed and no end event is posted, so the weapon can learn of
            // the end in no other way than by reading the record.
            Record().state = game::PlayState::Ended;  // the end came while the weapon was off
            w->gameObject()->SetActive(true);
        }
        w->Throw({0, 0, 0}, {4, 0, 0});
        // After 0.2 s of a flight that takes about half a second, the weapon is still in the air
        // when the end comes.
        Steps(10);
        if (!c.rearmedAfterEnd) EventDispatcherExtension::PostEvent(this, EventID::EndGame);  // the win
        EXPECT_TRUE(w->IsLevelOver()) << name;
        Steps(40);
        EXPECT_TRUE(w->IsDeactivate) << name << ": the flight still ends";
        if (c.bomb) {
            EXPECT_EQ(ActiveIn(game::FxBombProvider::Instance()), 1) << name << ": it still bursts";
        }
        EXPECT_TRUE(blows.empty()) << name;
        EXPECT_EQ(hero->GetComponent<game::HealthController>()->currentHealth, 100) << name;
        engine::Destroy(hero->gameObject());
        // Gives the burst effect time to return to its pool, so the next round counts from zero
        // again.
        rt->Seconds(3);
    }
}

// The gunner's bullet and the Goblin's bomb spare the hero once the level is won, and only then.
TEST_F(WeaponTest, BulletsAndTheGoblinsBombsSpareTheHeroAfterTheWin) {
    for (const bool won : {false, true}) {
        for (const bool bomb : {false, true}) {
            SCOPED_TRACE(std::string(bomb ? "goblin bomb" : "bullet") + (won ? " after the win" : " in play"));
            // The state is written straight to the record without an event, so the shots have to
            // consult the record.
            Record().state = won ? game::PlayState::Ended : game::PlayState::Playing;
            std::vector<Blow> blows;
            HeroDouble* hero = Hero({3, 0}, &blows);
            GameObject* shot = GameObject::Create("Shot");
            const engine::Ref<GameObject> alive = shot;  // a bullet without a gun goes on contact
            if (bomb) {
                shot->transform()->SetPosition({3, 0, 0});
                shot->AddComponent<game::BombGoblin>()->Explode();
            } else {
                shot->transform()->SetPosition({0, 0, 0});
                shot->AddComponent<engine::Rigidbody>()->SetGravityScale(0);
                shot->AddComponent<engine::CircleCollider>()->SetRadius(0.1f);
                auto* b = shot->AddComponent<game::BulletGun>();
                b->direction = {1, 0, 0};
                b->speed = 20;
                // In 0.6 s the bullet can travel twelve units, well past the hero at x = 3.
                Steps(30);
            }
            EXPECT_EQ(blows.size(), won ? 0u : 1u);
            engine::Destroy(hero->gameObject());
            // The shot may have destroyed itself already. The Ref then yields null and there is
            // nothing left to remove.
            if (GameObject* left = alive.Get()) engine::Destroy(left);
            rt->Frames(2);
        }
    }
}

TEST_F(WeaponTest, AReleasedWeaponFallsAsAPieceAndShrinksAwayAfterThreeSeconds) {
    game::Axe* axe = Weapon<game::Axe>({0, 5, 0});
    axe->Release({1, 0, 0});
    EXPECT_TRUE(axe->IsDeactivate);
    EXPECT_EQ(axe->gameObject()->layer, game::LayerGame::PIECE_LAYER);
    auto* rb = axe->GetComponent<engine::Rigidbody>();
    // The helper made the body kinematic and weightless, so both the free body here and the drop
    // in height below are the work of Release.
    EXPECT_FALSE(rb->isKinematic());
    Steps(5);
    EXPECT_GT(rb->velocity().x, 0);
    EXPECT_LT(axe->transform()->position().y, 5);
    // This brings the total to 3.0 s, when shrinking is only due to begin and the object is still
    // active. The last wait ends at 3.5 s, by which time it has shrunk and switched off.
    rt->Seconds(2.9);
    EXPECT_TRUE(axe->gameObject()->activeSelf());
    rt->Seconds(0.5);
    EXPECT_FALSE(axe->gameObject()->activeSelf());
}

}  // namespace
}  // namespace objects_test
