#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/util/Event.h"

namespace {

// Listeners that remove themselves or others, or add new ones, while the event fires.
TEST(SdkEvent, ListenersMayRemoveAndAddListenersWhileItFires) {
    sdk::Event<int> e;
    std::vector<std::string> calls;
    int self = 0, other = 0;
    self = e.AddListener([&](int v) {
        calls.push_back("self " + std::to_string(v));
        e.RemoveListener(self);  // the running listener goes away mid-call
    });
    e.AddListener([&](int v) {
        calls.push_back("second " + std::to_string(v));
        e.RemoveListener(other);
        e.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    other = e.AddListener([&](int v) { calls.push_back("other " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1"}));
    EXPECT_EQ(e.Count(), 2u);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2", "added 2"}));
}

TEST(SdkEvent, RemovingEveryListenerFromInsideANestedInvokeStopsTheRest) {
    sdk::Event<> e;
    int outer = 0, inner = 0, after = 0;
    e.AddListener([&] {
        if (++outer == 1) e.Invoke();
    });
    e.AddListener([&] {
        ++inner;
        e.RemoveAllListeners();
    });
    e.AddListener([&] { ++after; });
    e.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
