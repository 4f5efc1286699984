/*
 * Builds wooden boxes, crates, ground boxes and bridge planks piece by piece in a physics test
 * world, strikes them and checks what breaks, who is hurt and when. A strike comes from a hero
 * moved step by step, a hand-filled collision or a direct call on the object. Each fixture wires
 * the links between parts itself, so those links must be in place before the first strike. Results
 * are then read after a counted number of steps, frames or seconds, which makes the tests
 * sensitive to timing as well as outcome.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/common/Method.h"
#include "game/common/Tag.h"
#include "game/common/pool/MoneyProvider.h"
#include "game/controllers/ControllerTimeScale.h"
#include "game/gameplay/enemy/normal/NormalEnemy.h"
#include "game/gameplay/objects/Breakable.h"
#include "game/gameplay/objects/GroundBox.h"
#include "game/gameplay/objects/WoodBridge.h"
#include "game/gameplay/objects/WoodenBox.h"
#include "game/gameplay/objects/WoodenCrate.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/objects/ObjectsFixture.h"
#include "game/prefabs/hero/HeroTemplate.h"

namespace objects_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Counts its releases, standing in for the enemy hidden in a crate.
struct CrateEnemyDouble : game::NormalEnemy {
    // Must end at exactly 1 however often the crate is struck; a count rather than a flag is what
    // exposes a double release.
    int released = 0;
    void SetCanAttack(bool) override {}
    void BreakWoodenCrate() override { ++released; }
};

class BoxTest : public ObjectsTest {
  protected:
    // Pieces: two small inactive-physics children either side of the centre.
    static game::Breakable* AddPieces(GameObject* go, float force) {
        auto* b = go->AddComponent<game::Breakable>();
        b->force = force;
        for (float dx : {-0.2f, 0.2f}) {
            GameObject* piece = GameObject::Create("Piece", go->transform());
            piece->transform()->SetLocalPosition({dx, 0.1f, 0});
            piece->layer = game::LayerGame::PIECE_LAYER;
            auto* rb = piece->AddComponent<engine::Rigidbody>();
            // A piece starts kinematic with its collider off, so it neither falls nor pushes on
            // its parent. Breaking has to flip both, which the tests check through the rigidbodies
            // list filled below.
            rb->SetIsKinematic(true);
            auto* c = piece->AddComponent<engine::BoxCollider>();
            c->SetSize({0.2f, 0.2f});
            c->SetEnabled(false);
            b->rigidbodies.push_back(rb);
        }
        return b;
    }
    game::WoodenBox* Box(Vec2 at) {
        GameObject* go = GameObject::Create("WoodenBox");
        go->tag = game::Tag::Box;
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Without gravity the box stays exactly where it was placed, so position checks see only
        // movement caused by a kick.
        rb->SetGravityScale(0);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f});
        auto* box = go->AddComponent<game::WoodenBox>();
        box->breakable = AddPieces(go, 3);
        return box;
    }
    // The hero double flown into the box from the left, one physics step at a time.
    void FlyInto(HeroDouble* hero, float toX, int steps = 30) {
        // Moves 0.1 per step and does not stop on contact: from x = -1.5 to 0.5 takes about 20
        // moves, within the default cap of 30. The position is read afresh each time, so a
        // displacement by the physics step carries over into the next move.
        for (int i = 0; i < steps; ++i) {
            const Vec3 p = hero->transform()->position();
            if (p.x >= toX) break;
            MoveBody(hero->gameObject(), {p.x + 0.1f, p.y});
            Steps(1);
        }
    }
};

TEST_F(BoxTest, TheHeroTouchingAnUnhookedBoxBreaksItAtOnce) {
    game::WoodenBox* box = Box({0, 0});
    int broken = 0, kicked = 0;
    box->OnBroken.AddListener(box, [&] { ++broken; });
    box->OnKicked.AddListener(box, [&] { ++kicked; });
    HeroDouble* hero = Hero({-1.5f, 0});
    FlyInto(hero, 0.5f);
    EXPECT_TRUE(box->isBroken);
    EXPECT_FALSE(box->isKicked);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(kicked, 0);
    EXPECT_FALSE(box->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(box->breakable->broken);
    // Breaking hands the pieces over to physics: each becomes dynamic and gets its collider back.
    for (auto& rb : box->breakable->rigidbodies) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->gameObject()->GetComponent<engine::Collider>()->enabled());
    }
    // Pieces shrink away after three seconds.
    rt->Seconds(3.4);
    // The pieces end up inactive rather than destroyed, so the list can still be walked here.
    for (auto& rb : box->breakable->rigidbodies) EXPECT_FALSE(rb->gameObject()->activeSelf());
}

TEST_F(BoxTest, AHookedBoxIsKickedIntoTheNearestEnemyAndHurtsItForTen) {
    std::vector<Blow> blows;
    GameObject* enemy = Victim(game::Tag::Enemy, {1.8f, 0}, &blows);
    game::WoodenBox* box = Box({0, 0});
    // The pulled flag decides the outcome of the same touch: with it the box is kicked and breaks
    // at the end of its flight, without it the box breaks on contact.
    box->SetIsPulled(true);
    HeroDouble* hero = Hero({-1.5f, 0});
    FlyInto(hero, 0.5f);
    EXPECT_TRUE(box->isKicked);
    // The flight lasts 1 / speed = 0.05 s.
    Steps(4);
    ASSERT_TRUE(box->isBroken);
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].method, game::Method::Box);
    EXPECT_EQ(blows[0].health, 90);
    // The force points along the flight, from the box at x = 0 towards the enemy at x = 1.8, hence
    // +1.
    EXPECT_NEAR(blows[0].force.x, 1, 1e-4);
    EXPECT_NEAR(box->transform()->position().x, enemy->transform()->position().x, 1e-3);
    // The flight ends at the enemy's x but one unit above its origin, which lies at y = 0.
    EXPECT_NEAR(box->transform()->position().y, 1, 1e-3);
}

TEST_F(BoxTest, AKickWithNoEnemyInReachBreaksTheBoxWhereItIs) {
    Victim(game::Tag::Enemy, {5, 0});
    game::WoodenBox* box = Box({0, 0});
    // Called directly and checked with no step in between: with the only enemy five units away
    // there is no flight to wait for, and x can be compared exactly.
    box->Kick({0.4f, 0, 0});
    EXPECT_TRUE(box->isBroken);
    EXPECT_EQ(box->transform()->position().x, 0);
}

TEST_F(BoxTest, OnlyTheFirstEnemyInTheBlastIsHurt) {
    // The three victims share one list and stand within 0.6 of the box, so a blast that went on
    // after its first hit would record more than one blow. Only the count is checked, not which
    // victim was chosen.
    std::vector<Blow> blows;
    Victim(game::Tag::Enemy, {0.5f, 0}, &blows);
    Victim(game::Tag::MiniBoss, {-0.5f, 0}, &blows);
    Victim(game::Tag::Enemy, {0, 0.6f}, &blows);
    game::WoodenBox* box = Box({0, 0});
    box->direction = {1, 0, 0};
    Steps(1);
    box->Broken(box->direction, {0, 0, 0});
    EXPECT_EQ(blows.size(), 1u);
}

TEST_F(BoxTest, CoinsNeverDropInTheTutorialAndOtherwiseOneToNineHalfTheTime) {
    game::MoneyProvider* pool = game::MoneyProvider::Instance();
    ASSERT_NE(pool, nullptr);
    // Switches off the coins of the last box so that the next count starts from zero; otherwise
    // counts would pile up and the maximum would climb past 9.
    auto clearCoins = [&] {
        for (auto& c : pool->objectPool)
            if (c) c->SetActive(false);
    };
    for (bool tutorial : {true, false}) {
        Record().isTutorial = tutorial;
        // A fixed seed for each case makes the drops repeatable, so the statistical bounds below
        // cannot pass on one run and fail on the next.
        engine::Random::InitState(tutorial ? 7 : 11);
        // The extremes start beyond the expected range of 1 to 9, so the first drop replaces both.
        int drops = 0, fewest = 99, most = 0;
        const int boxes = 120;
        for (int i = 0; i < boxes; ++i) {
            game::WoodenBox* box = Box({0, 20});
            box->Broken({}, {0, 20, 0});
            const int coins = ActiveIn(pool);
            if (coins > 0) {
                ++drops;
                fewest = std::min(fewest, coins);
                most = std::max(most, coins);
            }
            clearCoins();
            engine::Destroy(box->gameObject());
            Steps(1);
        }
        if (tutorial) {
            EXPECT_EQ(drops, 0);
        } else {
            // Half of 120 boxes is 60; the bounds allow more than 42 and fewer than 78.
            EXPECT_GT(drops, boxes * 0.35);
            EXPECT_LT(drops, boxes * 0.65);
            EXPECT_EQ(fewest, 1);
            EXPECT_EQ(most, 9);
        }
    }
}

// Derives from BoxTest to reuse AddPieces. The box tests are not run again for it, since TEST_F
// ties each test to the fixture it names.
class CrateTest : public BoxTest {
  protected:
    game::WoodenCrate* crate = nullptr;
    CrateEnemyDouble* inside = nullptr;
    GameObject* price = nullptr;

    void SetUp() override {
        BoxTest::SetUp();
        GameObject* go = GameObject::Create("WoodenCrate");
        go->transform()->SetPosition({0, 0, 0});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Frozen in place, so the crate cannot be shoved away by whatever touches it.
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        rb->SetGravityScale(0);
        auto* col = go->AddComponent<engine::BoxCollider>();
        col->SetSize({1, 1});
        crate = go->AddComponent<game::WoodenCrate>();
        crate->col = col;
        crate->rigidbody = rb;
        crate->breakable = AddPieces(go, 4);
        price = GameObject::Create("Price", go->transform());
        // Starts hidden, so finding it active later proves that the break revealed it.
        price->SetActive(false);
        crate->prices.push_back(price);
        inside = GameObject::Create("AxeEnemy")->AddComponent<CrateEnemyDouble>();
        crate->normalEnemy = inside;
    }
    // Fills in just the other object, its collider and one contact point, letting a test call
    // OnCollisionEnter directly without having to steer bodies into each other.
    static engine::Collision Touch(GameObject* other, Vec2 point) {
        engine::Collision c;
        c.gameObject = other;
        c.collider = other->GetComponent<engine::Collider>();
        c.contactCount = 1;
        c.contacts[0].point = point;
        return c;
    }
};

TEST_F(CrateTest, TheHeroBreaksItIsThrownBackAndTheEnemyInsideIsReleased) {
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    GameObject::Create("ControllerTimeScale")->AddComponent<game::ControllerTimeScale>();
    GameObject* heroGo = game::HeroTemplate::Build(nullptr);
    heroGo->transform()->SetPosition({-1, 0, 0});
    auto* hero = heroGo->GetComponent<game::PlayerController>();
    Steps(2);
    // Taken after two steps, so any settling of the new hero is not mistaken for the throw. Only x
    // is compared, which keeps a fall out of the result.
    const float x0 = heroGo->transform()->position().x;
    // The crate is one unit wide and centred on the origin, so x = -0.5 is its left face, the side
    // the hero stands on.
    crate->OnCollisionEnter(Touch(heroGo, {-0.5f, 0}));
    EXPECT_TRUE(crate->isBroken);
    EXPECT_TRUE(hero->IsHit());
    EXPECT_EQ(inside->released, 1);
    EXPECT_TRUE(price->activeSelf());
    EXPECT_FALSE(crate->col->enabled());
    Steps(10);
    EXPECT_LT(heroGo->transform()->position().x, x0);  // thrown back, away from the crate
    crate->OnCollisionEnter(Touch(heroGo, {-0.5f, 0}));
    EXPECT_EQ(inside->released, 1);  // a second blow does nothing
}

TEST_F(CrateTest, ADumbbellScattersThePiecesDownwards) {
    GameObject* weight = GameObject::Create("Dumbbell");
    weight->tag = game::Tag::Dumbbell;
    crate->OnCollisionEnter(Touch(weight, {0, 0.5f}));
    ASSERT_TRUE(crate->isBroken);
    // Velocities are read with no step after the blow, so the downward motion comes from the break
    // itself and not from gravity.
    for (auto& rb : crate->breakable->rigidbodies) EXPECT_LT(rb->velocity().y, 0);
    EXPECT_EQ(inside->released, 1);
}

TEST_F(CrateTest, OnlyAReturningAxeBreaksIt) {
    GameObject* axe = GameObject::Create("Axe");
    axe->tag = game::Tag::Axe;
    crate->OnCollisionEnter(Touch(axe, {0.5f, 0}));  // not an axe component: ignored
    EXPECT_FALSE(crate->isBroken);
    GameObject* other = GameObject::Create("Rock");
    crate->OnCollisionEnter(Touch(other, {0.5f, 0}));
    EXPECT_FALSE(crate->isBroken);
}

class GroundBoxTest : public ObjectsTest {
  protected:
    // Ordered left to right: index i stands at x = i, and Broken() prints one character per box in
    // the same order.
    std::vector<game::GroundBox*> row;
    void BuildRow(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("GroundBox");
            go->tag = game::Tag::GroundBox;
            go->transform()->SetPosition({static_cast<float>(i), 0, 0});
            go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
            auto* g = go->AddComponent<game::GroundBox>();
            GameObject* piece = GameObject::Create("Piece", go->transform());
            auto* rb = piece->AddComponent<engine::Rigidbody>();
            rb->SetIsKinematic(true);
            auto* c = piece->AddComponent<engine::BoxCollider>();
            c->SetEnabled(false);
            g->childRigidbodies.push_back(rb);
            g->childColliders.push_back(c);
            row.push_back(g);
        }
        // Linking needs a second pass because a box's right neighbour does not exist yet while the
        // first loop creates it. The end boxes get a single neighbour.
        for (int i = 0; i < n; ++i) {
            if (i > 0) row[i]->sideGroundBoxes.push_back(row[i - 1]);
            if (i + 1 < n) row[i]->sideGroundBoxes.push_back(row[i + 1]);
        }
    }
    std::string Broken() const {
        std::string s;
        for (auto* g : row) s += g->isBreak ? 'x' : '.';
        return s;
    }
};

TEST_F(GroundBoxTest, ARowCrumblesOutwardsOneNeighbourEveryFiftyMilliseconds) {
    BuildRow(5);
    row[2]->Break();  // what the line's hit calls
    EXPECT_EQ(Broken(), "..x..");
    EXPECT_FALSE(row[2]->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(row[2]->childColliders[0]->enabled());
    EXPECT_FALSE(row[2]->childRigidbodies[0]->isKinematic());
    // Frames of 10 ms bracket each 50 ms wave. After 4 frames (40 ms) just the middle is broken,
    // after 6 (60 ms) its neighbours too; at 9 (90 ms) nothing more has happened, and by 13 (130
    // ms) the ends have gone.
    const double dt = 0.01;
    rt->Frames(4, dt);
    EXPECT_EQ(Broken(), "..x..");
    rt->Frames(2, dt);
    EXPECT_EQ(Broken(), ".xxx.");
    rt->Frames(3, dt);
    EXPECT_EQ(Broken(), ".xxx.");
    rt->Frames(4, dt);
    EXPECT_EQ(Broken(), "xxxxx");
}

class BridgeTest : public ObjectsTest {
  protected:
    std::vector<game::WoodBridge*> planks;
    void BuildBridge(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Plank");
            go->tag = game::Tag::WoodBridge;
            go->transform()->SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->SetGravityScale(0);
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            // Planks 0.45 wide stand 0.5 apart, leaving a gap of 0.05, so a push reaches a
            // neighbour through the links below and not by contact.
            go->AddComponent<engine::BoxCollider>()->SetSize({0.45f, 0.2f});
            auto* w = go->AddComponent<game::WoodBridge>();
            w->rigidbody = rb;
            planks.push_back(w);
        }
        for (int i = 0; i < n; ++i) {
            if (i > 0) planks[i]->woodBridgeLeft = planks[i - 1];
            if (i + 1 < n) planks[i]->woodBridgeRight = planks[i + 1];
        }
        Steps(1);
    }
    float Vy(int i) const { return planks[i]->rigidbody->velocity().y; }
};

TEST_F(BridgeTest, APlankPushesItsNeighboursTwoFramesLaterWithHalfThePushOnceEach) {
    BuildBridge(3);
    planks[1]->Impact(planks[1]->transform()->position(), {0, -1, 0});
    const float first = Vy(1);
    EXPECT_LT(first, 0);
    EXPECT_EQ(planks[1]->gameObject()->layer, game::LayerGame::PIECE_LAYER);
    planks[1]->Impact(planks[1]->transform()->position(), {0, -1, 0});
    // Exact equality works because no step runs between the two impacts; a second push would show
    // at once.
    EXPECT_EQ(Vy(1), first);  // struck twice, reacts once
    rt->Frames(1);
    EXPECT_FALSE(planks[0]->isImpacted);
    EXPECT_FALSE(planks[2]->isImpacted);
    rt->Frames(1);
    ASSERT_TRUE(planks[0]->isImpacted);
    ASSERT_TRUE(planks[2]->isImpacted);
    // The tolerance scales with the push: for a first speed of -4 the neighbour must be within
    // 0.08 of -2.
    EXPECT_NEAR(Vy(0), first * 0.5f, std::abs(first) * 0.02f);
    EXPECT_NEAR(Vy(2), first * 0.5f, std::abs(first) * 0.02f);
    // The outer planks push the middle back; it ignores them.
    const float middleBefore = Vy(1);
    rt->Frames(2);
    EXPECT_LT(std::abs(Vy(1) - middleBefore), 0.5f);  // two steps of gravity, no second push
}

TEST_F(BridgeTest, TheHeroTouchingAPlankStrikesItAndTheStruckPlankShrinksAwayAfterTwoSeconds) {
    BuildBridge(1);
    HeroDouble* hero = Hero({0, 1});
    // Lowers the hero from y = 1 by 0.1 per step and stops at the first impact; ten moves would
    // bring it to the plank's own height.
    for (int i = 0; i < 10 && !planks[0]->isImpacted; ++i) {
        const Vec3 p = hero->transform()->position();
        MoveBody(hero->gameObject(), {p.x, p.y - 0.1f});
        Steps(1);
    }
    ASSERT_TRUE(planks[0]->isImpacted);
    // Held through a Ref because the plank is destroyed during the test: the Ref then tests false,
    // whereas the raw pointer in planks would dangle.
    engine::Ref<GameObject> plank = planks[0]->gameObject();
    rt->Seconds(2.25);
    ASSERT_TRUE(plank);
    // At 2.25 s the plank still exists but is visibly shrinking; at 2.65 s in total it must be
    // gone.
    EXPECT_LT(plank->transform()->localScale().x, 0.9f);
    rt->Seconds(0.4);
    EXPECT_FALSE(plank);
}

}  // namespace
}  // namespace objects_test
