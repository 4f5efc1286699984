#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/util/Event.h"

namespace {

// Listeners that remove themselves or others, or add new ones, while the event fires.
TEST(SdkEvent, ListenersMayRemoveAndAddListenersWhileItFires) {
    sdk::Event<int> e;
    std::vector<std::string> calls;
    sdk::Subscription self, other;
    std::vector<sdk::Subscription> added;
    self = e.AddListener([&](int v) {
        calls.push_back("self " + std::to_string(v));
        self.Reset();  // the running listener goes away mid-call
    });
    sdk::Subscription second = e.AddListener([&](int v) {
        calls.push_back("second " + std::to_string(v));
        other.Reset();
        added.push_back(e.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); }));
    });
    other = e.AddListener([&](int v) { calls.push_back("other " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1"}));
    EXPECT_EQ(e.Count(), 2u);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2", "added 2"}));
}

}  // namespace
