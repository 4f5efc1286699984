/*
 * Runs pooled coins through physics in a test runtime, from the throw, through the flight to a
 * hero, to the money and the report that each arrival brings. The fixture installs physics, adds
 * the pools and a hero, and runs one frame before a test takes a coin. Tests keep the coins they
 * took in a shared list, so an arrival shows as one of them turning inactive. Time moves only when
 * a test steps it, which lets balance and event counts be compared before and after a single step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/pool/FxMoneyProvider.h"
#include "game/common/pool/MoneyProvider.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/common/HeroState.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "kit/data/SystemData.h"
#include "kit/events/EventDispatcher.h"
#include "support/AllocationCounter.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class MoneyTest : public testing_support::GameFixture {
  protected:
    game::PlayerController* hero = nullptr;
    engine::Transform* centre = nullptr;  // where coins go: the body centre, or the hero without one
    std::vector<GameObject*> coins;

    // The base SetUp comes first because it provides rt. The pools must exist before DropCoins
    // asks MoneyProvider for its instance.
    void SetUp() override {
        GameFixture::SetUp();
        Physics::Install(rt->runtime);
        game::EffectTemplates::AddPools(GameObject::Create("Pools")->transform());
        hero = MakeHero({6, 3});
        rt->Frames(1);
    }
    // A bare hero: coins need only its instance and its body centre.
    game::PlayerController* MakeHero(Vec3 at) {
        GameObject* go = GameObject::Create("Hero");
        go->transform()->SetPosition(at);
        auto* h = go->AddComponent<game::PlayerController>();
        const auto* state = dynamic_cast<const game::HeroState*>(h);
        // The cast gives null if the controller is no HeroState, and a hero may have no body
        // centre; both cases fall back to its own transform. Each call replaces centre, so it
        // belongs to the newest hero.
        centre = state && state->BodyCenter() ? state->BodyCenter() : go->transform();
        return h;
    }
    // Each coin is activated before the next request, since the pool hands out inactive copies and
    // would otherwise return the same one again. The position is set while the coin is still
    // inactive, so its activation already finds it at the origin.
    void DropCoins(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* c = game::MoneyProvider::Instance()->GetPooledObject();
            ASSERT_NE(c, nullptr);
            c->transform()->SetPosition({0, 0, 0});
            c->SetActive(true);
            coins.push_back(c);
        }
    }
    void Step(double seconds) { rt->Seconds(seconds, Time::fixedDeltaTime); }
    int Active() const {
        int n = 0;
        for (auto* c : coins) n += c->activeSelf();
        return n;
    }
};

TEST_F(MoneyTest, CoinsTumbleForTwoSecondsThenFlyAndEachAddsOneWithOneReport) {
    // A balance that does not start at zero shows that coins add to it: 5 + 12 = 17 at the end.
    kit::SystemData::SetMoney(5);
    DropCoins(12);  // more than the pool's ten: it grows
    EXPECT_EQ(game::MoneyProvider::Instance()->objectPool.size(), 12u);
    auto* money = coins[0]->GetComponent<game::Money>();
    const double start = Time::time();
    Step(1.9);
    EXPECT_FALSE(money->isMove);
    EXPECT_FALSE(money->rigidbody->isKinematic());
    EXPECT_TRUE(money->col->enabled());
    EXPECT_GT(Vec3::Distance(coins[0]->transform()->position(), {}), 0.5f);  // thrown and falling
    while (!money->isMove && Time::time() - start < 3) Step(Time::fixedDeltaTime);
    // The loop can stop only at the end of a step, so the measured time may overshoot two seconds
    // slightly.
    EXPECT_NEAR(Time::time() - start, 2.0, 0.03);
    EXPECT_TRUE(money->rigidbody->isKinematic());
    EXPECT_FALSE(money->col->enabled());
    EXPECT_EQ(kit::SystemData::Money(), 5);

    // Each arrival: +1 and one report, never more.
    while (Active() > 0 && Time::time() - start < 10) {
        // Several coins may land in one step, so the counts are taken before it and compared with
        // the number that turned inactive: three arrivals must give +3 and three reports.
        const int before = kit::SystemData::Money();
        const int reports = CountEvents("earn_virtual_currency");
        const int flying = Active();
        Step(Time::fixedDeltaTime);
        const int arrived = flying - Active();
        EXPECT_EQ(kit::SystemData::Money() - before, arrived);
        EXPECT_EQ(CountEvents("earn_virtual_currency") - reports, arrived);
    }
    // The loop also ends at its ten second limit; this tells a finished collection from a timeout.
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(kit::SystemData::Money(), 17);
    const auto* report = LastEvent("earn_virtual_currency");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(testing_support::ParamString(*report, "from"), "gameplay");
    EXPECT_EQ(testing_support::ParamString(*report, "value"), "1");

    // The sparkle sits on the body centre.
    GameObject* sparkle = nullptr;
    for (auto& c : game::FxMoneyProvider::Instance()->objectPool)
        if (c->activeSelf()) sparkle = c.Get();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->transform()->parent(), centre);
    EXPECT_LT(Vec3::Distance(sparkle->transform()->position(), centre->position()), 1e-4f);
}

TEST_F(MoneyTest, CoinsStillOutVanishUncountedWhenALevelFinishesLoading) {
    DropCoins(3);
    Step(2.3);  // some lying, some flying
    // At 2.3 s the tumble is over but no coin has landed, so it must be the event below that
    // clears all three.
    ASSERT_EQ(Active(), 3);
    kit::EventDispatcher::Instance()->PostEvent(kit::EventID::LevelLoadDone);
    EXPECT_EQ(Active(), 0);
    Step(1);
    EXPECT_EQ(kit::SystemData::Money(), 0);
    EXPECT_EQ(CountEvents("earn_virtual_currency"), 0);
    // A coin back in the pool no longer listens.
    EXPECT_EQ(kit::EventDispatcher::Instance()->ListenerCount(kit::EventID::LevelLoadDone), 0u);
}

TEST_F(MoneyTest, WithoutAHeroACoinWaitsAndARevivedHeroCollectsIt) {
    DropCoins(1);
    Destroy(hero->gameObject());
    // Four seconds run well past the two second tumble, so the coin is due to fly and only lacks a
    // target.
    Step(4);
    const Vec3 resting = coins[0]->transform()->position();
    Step(1);
    EXPECT_EQ(coins[0]->transform()->position(), resting);  // stays put without a target
    game::PlayerController* next = MakeHero({-4, 2});
    rt->Frames(1);
    kit::EventDispatcher::Instance()->PostEvent(kit::EventID::PlayerRevive);
    Step(3);
    EXPECT_FALSE(coins[0]->activeSelf());
    EXPECT_EQ(kit::SystemData::Money(), 1);
    EXPECT_NE(next, nullptr);
}

TEST_F(MoneyTest, TumblingAndFlyingCoinsAllocateNothing) {
    hero->transform()->SetPosition({60, 3, 0});  // far enough that none arrives in the window
    DropCoins(8);
    Step(0.5);
    {
        // The window covers 0.5 to 1.5 s, wholly inside the tumble. The next one runs from 2.2 to
        // 3.2 s, when the coins fly.
        testing_support::AllocationCounter count;
        Step(1.0);
        EXPECT_EQ(count.Count(), 0u) << "while tumbling";
    }
    Step(0.7);
    ASSERT_TRUE(coins[0]->GetComponent<game::Money>()->isMove);
    {
        testing_support::AllocationCounter count;
        Step(1.0);
        EXPECT_EQ(count.Count(), 0u) << "while flying";
    }
    // All eight still out proves that no arrival, with its money and report, fell inside the
    // measured windows.
    EXPECT_EQ(Active(), 8);
}

}  // namespace
