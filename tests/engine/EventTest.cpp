/*
 * Checks how an event behaves when its listener list changes while it fires, and who ends a
 * subscription. The first tests remove, add or nest from inside a listener, then destroy the
 * handle, the event or both in different orders. One test counts allocations during firing. The
 * OwnedSubscriptions tests need the engine's runtime, because there the life of a component or
 * game object ends the listener.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/TestRuntime.h"

using engine::Event;
using engine::Subscription;

namespace {

TEST(Event, AListenerThatRemovesItselfKeepsItsStateAndTheNextOneStillRuns) {
    Event<int> e;
    std::vector<std::string> calls;
    Subscription self;
    // The capture is heap-held; were the running listener destroyed, reading it afterwards would fail.
    auto name = std::make_shared<std::string>(64, 's');
    self = e.AddListener([&calls, &self, name](int v) {
        // The handle is reset before name is read, so the next line fails unless the event keeps
        // the running callback alive until it returns.
        self.Reset();
        calls.push_back(name->substr(0, 4) + std::to_string(v));
    });
    Subscription next = e.AddListener([&](int v) { calls.push_back("next" + std::to_string(v)); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"ssss1", "next1", "next2"}));
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_FALSE(self.Connected());
    // The test's own pointer is the one left; a count of 2 would mean the event still held the
    // removed callback.
    EXPECT_EQ(name.use_count(), 1) << "the removed listener is freed once the event is done firing";
}

TEST(Event, RemovingTheNextListenerDuringACallSkipsIt) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = e.AddListener([&] {
        calls.push_back("first");
        // The second listener is removed before its turn in the first call, so it is never heard,
        // while the third keeps its place.
        second.Reset();
    });
    second = e.AddListener([&] { calls.push_back("second"); });
    Subscription third = e.AddListener([&] { calls.push_back("third"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST(Event, ListenersAddedDuringACallRunFromTheNextInvoke) {
    Event<int> e;
    std::vector<int> heard;
    std::vector<Subscription> added;
    Subscription adder = e.AddListener([&](int v) {
        // Enough additions to move the list's storage while this listener is running.
        for (int i = 0; i < 64; ++i)
            added.push_back(e.AddListener([&heard, i](int w) {
                // One of the 64 records its value, which is enough to show whether new listeners
                // run too early.
                if (i == 0) heard.push_back(w);
            }));
        heard.push_back(-v);
    });
    e.Invoke(1);
    // A 1 after the -1 would mean that a listener added during the call had already run in it.
    EXPECT_EQ(heard, (std::vector<int>{-1}));
    adder.Reset();
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{-1, 2}));
    EXPECT_EQ(e.Count(), 64u);
}

TEST(Event, RemovingEveryListenerInsideANestedInvokeStopsTheRest) {
    Event<> e;
    int outer = 0, inner = 0, after = 0;
    Subscription a = e.AddListener([&] {
        // The first call nests one Invoke, and the count stops the nested one from nesting again.
        // Inside it outer becomes 2, then b empties the list, so c is skipped there, and b and c
        // are both skipped when the outer call resumes.
        if (++outer == 1) e.Invoke();
    });
    Subscription b = e.AddListener([&] {
        ++inner;
        e.RemoveAllListeners();
    });
    Subscription c = e.AddListener([&] { ++after; });
    e.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, AHandleAndItsEventMayEndInEitherOrder) {
    // The live count is shared by all events, so the test compares against its value at the start.
    const int before = Subscription::LiveListeners();
    Subscription outlives;
    {
        Event<> e;
        outlives = e.AddListener([] {});
        Subscription moved = e.AddListener([] {});
        Subscription into = std::move(moved);
        EXPECT_FALSE(moved.Connected());
        EXPECT_TRUE(into.Connected());
        EXPECT_EQ(e.Count(), 2u);
        EXPECT_EQ(Subscription::LiveListeners(), before + 2);
    }
    EXPECT_FALSE(outlives.Connected()) << "the event went first";
    EXPECT_EQ(Subscription::LiveListeners(), before);
    outlives.Reset();  // harmless after the event

    Event<> e;
    int calls = 0;
    {
        Subscription brief = e.AddListener([&] { ++calls; });
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(calls, 1) << "the handle went first";
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, AListenerMayDestroyTheEventItIsCalledFrom) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    Subscription a = e->AddListener([&] {
        ++calls;
        // Destroys the event in the middle of its own Invoke, which must then stop without
        // touching it: b is not called and calls stays 1.
        e.reset();
    });
    Subscription b = e->AddListener([&] { ++calls; });
    e->Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.Connected());
}

TEST(Event, FiringDoesNotAllocate) {
    Event<int, const std::string&> e;
    int sum = 0;
    std::vector<Subscription> subs;
    for (int i = 0; i < 8; ++i)
        subs.push_back(e.AddListener([&sum](int v, const std::string&) { sum += v; }));
    // Too long to be stored inside the string object, so a copy made while firing would show up as
    // an allocation.
    const std::string word = "a word longer than any small-string buffer";
    // Counting starts after the listeners and the string exist, since creating those may allocate.
    testing_support::AllocationCounter count;
    for (int i = 0; i < 100; ++i) e.Invoke(1, word);
    subs[3].Reset();  // removal outside a call frees, it does not allocate
    e.Invoke(1, word);
    EXPECT_EQ(count.Count(), 0u);
    // 100 calls to 8 listeners give 800, and one call to the remaining 7 gives 807.
    EXPECT_EQ(sum, 807);
}

struct Listener : engine::Component {
    Event<>* source = nullptr;
    int heard = 0;
    bool whileEnabled = false;
    void OnEnable() override {
        // The flag is false while AddComponent first runs this, which keeps the null source from
        // being used.
        if (whileEnabled) OwnWhileEnabled(source->AddListener([this] { ++heard; }));
    }
};

class OwnedSubscriptions : public ::testing::Test {
  protected:
    // Declared before source, so the runtime is up before the event is built and outlasts it.
    testing_support::TestRuntime t;
    Event<> source;
    Listener* Make(bool whileEnabled) {
        engine::GameObject* go = engine::GameObject::Create("listener");
        auto* l = go->AddComponent<Listener>();
        l->source = &source;
        l->whileEnabled = whileEnabled;
        l->OnEnable();  // AddComponent ran it before the source was set
        return l;
    }
};

TEST_F(OwnedSubscriptions, AnOwnedListenerEndsWhenItsOwnerIsDestroyedNotBefore) {
    Listener* l = Make(false);
    // One listener is owned by the component and the other by its game object, so each Invoke adds
    // 2 while both live.
    source.AddListener(l, [l] { ++l->heard; });
    source.AddListener(l->gameObject(), [l] { ++l->heard; });
    source.Invoke();
    EXPECT_EQ(l->heard, 2);
    engine::Destroy(l->gameObject());
    source.Invoke();  // destruction is deferred: the object still hears this frame
    EXPECT_EQ(l->heard, 4);
    t.Frames(1);
    EXPECT_EQ(source.Count(), 0u);
    // Both callbacks hold a pointer to the destroyed component, so neither may run here.
    source.Invoke();
}

TEST_F(OwnedSubscriptions, AWhileEnabledListenerEndsAtDisableAndComesBackOnce) {
    Listener* l = Make(true);
    source.Invoke();
    l->SetEnabled(false);
    source.Invoke();
    EXPECT_EQ(source.Count(), 0u);
    l->SetEnabled(true);
    // Switching the whole object off and on must also end the subscription and make it anew; a
    // leftover one would raise both the count and heard.
    l->gameObject()->SetActive(false);
    l->gameObject()->SetActive(true);
    source.Invoke();
    EXPECT_EQ(source.Count(), 1u) << "one listener however often it was switched";
    EXPECT_EQ(l->heard, 2);
}

}  // namespace
