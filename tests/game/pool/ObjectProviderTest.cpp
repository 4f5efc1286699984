/*
 * Checks how an object pool fills itself, hands out free copies and grows. The fixture registers a
 * template under a name, points a pool at it and runs one frame, during which the pool makes its
 * first two copies. Handing out a copy does not activate it; the caller does that, and a copy
 * counts as busy while it is active.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/common/pool/ObjectProvider.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Passing its own type to the base gives this pool an Instance() of its own type.
struct TestPool : game::ProviderOf<TestPool> {};

class PoolTest : public ::testing::Test {
  protected:
    testing_support::TestRuntime t;
    TestPool* pool = nullptr;
    void SetUp() override {
        Resources::Register("Test/Spark",
                            [](Transform* parent) { return GameObject::Create("Spark", parent); });
        pool = GameObject::Create("Pool")->AddComponent<TestPool>();
        // The template name has to be set before the first frame, when the pool is filled from it.
        pool->objectTemplate = "Test/Spark";
        t.Frames(1);
    }
    void TearDown() override { Resources::Clear(); }
};

TEST_F(PoolTest, StartsWithInactiveCopiesAndGrowsByOnePerRequestWhenAllAreBusy) {
    EXPECT_EQ(TestPool::Instance(), pool);
    ASSERT_EQ(pool->objectPool.size(), 2u);
    for (auto& c : pool->objectPool) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->transform()->parent(), nullptr);
    }
    // Nine coins from a pool of two: seven more copies, kept afterwards.
    for (int i = 0; i < 9; ++i) {
        GameObject* go = pool->GetPooledObject();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->activeSelf());
        go->SetActive(true);
        // The first two requests use the initial copies, so the size stays 2; the third (i = 2)
        // makes it 3 and the ninth makes it 9.
        EXPECT_EQ(pool->objectPool.size(), std::max<size_t>(2u, static_cast<size_t>(i) + 1));
    }
    EXPECT_EQ(pool->objectPool.size(), 9u);
    for (auto& c : pool->objectPool) c->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(), pool->objectPool[0].Get());  // first free copy, in creation order
    EXPECT_EQ(pool->objectPool.size(), 9u);
}

TEST_F(PoolTest, ADestroyedCopyIsSkipped) {
    Destroy(pool->objectPool[0].Get());
    t.Frames(1);
    EXPECT_EQ(pool->GetPooledObject(), pool->objectPool[1].Get());
}

TEST_F(PoolTest, UnknownTemplateGivesNothingAndDoesNotGrow) {
    auto* other = GameObject::Create("Other")->AddComponent<game::ObjectProvider>();
    other->objectTemplate = "Test/Missing";
    t.Frames(1);
    EXPECT_EQ(other->GetPooledObject(), nullptr);
    EXPECT_TRUE(other->objectPool.empty());
}

}  // namespace
