#include <thread>

#include "SdkTestEnv.h"
#include "engine/core/GameObject.h"
#include "sdk/util/HBTMainThreadDispatcher.h"

using namespace sdktest;
using sdk::HBTMainThreadDispatcher;

using DispatcherTest = SdkTest;

TEST_F(DispatcherTest, WorkFromOtherThreadsRunsOnTheMainThreadInOrderNextFrame) {
    auto* d = engine::GameObject::Create("sdk")->AddComponent<HBTMainThreadDispatcher>();
    ASSERT_EQ(HBTMainThreadDispatcher::Instance(), d);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            d->Enqueue(std::function<void()>([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            }));
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs off a frame";
    rt.Frames(1);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DispatcherTest, ItemsEnqueuedByAnItemRunInTheSameFrame) {
    auto* d = engine::GameObject::Create("sdk")->AddComponent<HBTMainThreadDispatcher>();
    std::vector<std::string> seen;
    d->Enqueue(std::function<void()>([&] {
        seen.push_back("a");
        d->Enqueue(std::function<void()>([&] { seen.push_back("b"); }));
    }));
    rt.Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DispatcherTest, QueuedRoutineStartsThatFrameAndContinuesLater) {
    auto* d = engine::GameObject::Create("sdk")->AddComponent<HBTMainThreadDispatcher>();
    int steps = 0;
    d->Enqueue(std::function<engine::Routine()>([&steps]() -> engine::Routine {
        return [](int& s) -> engine::Routine {
            ++s;
            co_await engine::NextFrame{};
            ++s;
        }(steps);
    }));
    rt.Frames(1);
    EXPECT_EQ(steps, 1);
    rt.Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(DispatcherTest, SecondDispatcherIsDisabledAndNeverRuns) {
    auto* first = engine::GameObject::Create("a")->AddComponent<HBTMainThreadDispatcher>();
    auto* second = engine::GameObject::Create("b")->AddComponent<HBTMainThreadDispatcher>();
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(HBTMainThreadDispatcher::Instance(), first);
    bool ran = false;
    second->Enqueue(std::function<void()>([&] { ran = true; }));
    rt.Frames(3);
    EXPECT_FALSE(ran);
}
