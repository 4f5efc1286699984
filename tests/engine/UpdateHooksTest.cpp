#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Each overrides a different set of the update hooks; the frame loop stops visiting a hook a
// component leaves as the base's, and must still call every overridden one, in creation order.
struct OnlyUpdate : Component {
    std::string name;
    void Update() override { g_calls.push_back(name + ".Update"); }
};
struct OnlyLate : Component {
    std::string name;
    void LateUpdate() override { g_calls.push_back(name + ".Late"); }
};
struct FixedAndUpdate : Component {
    std::string name;
    void FixedUpdate() override { g_calls.push_back(name + ".Fixed"); }
    void Update() override { g_calls.push_back(name + ".Update"); }
};
struct NoHooks : Component {};
struct DerivedLate : OnlyUpdate {
    void LateUpdate() override { g_calls.push_back(name + ".DerivedLate"); }
};

template <class T>
T* Add(const char* name) {
    auto* c = GameObject::Create(name)->AddComponent<T>();
    c->name = name;
    return c;
}

TEST(UpdateHooks, OverriddenHooksRunInCreationOrderEveryFrameAndOthersAreDropped) {
    testing_support::TestRuntime t;
    Add<OnlyUpdate>("a");
    GameObject::Create("n")->AddComponent<NoHooks>();
    auto* b = Add<OnlyLate>("b");
    Add<FixedAndUpdate>("c");
    Add<DerivedLate>("d");
    const std::vector<std::string> frame = {"c.Fixed",  "a.Update", "c.Update",
                                            "d.Update", "b.Late",   "d.DerivedLate"};
    for (int i = 0; i < 3; ++i) {
        g_calls.clear();
        t.runtime.Frame(0.02);  // exactly one fixed step
        EXPECT_EQ(g_calls, frame) << "frame " << i;
    }
    // Disabled and enabled again, b is still called; one made later joins at the end.
    b->SetEnabled(false);
    g_calls.clear();
    t.runtime.Frame(0.02);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"c.Fixed", "a.Update", "c.Update", "d.Update", "d.DerivedLate"}));
    b->SetEnabled(true);
    Add<OnlyUpdate>("e");
    g_calls.clear();
    t.runtime.Frame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Fixed", "a.Update", "c.Update", "d.Update", "e.Update",
                                                 "b.Late", "d.DerivedLate"}));
}

TEST(UpdateHooks, ADestroyedComponentLeavesEveryHookList) {
    testing_support::TestRuntime t;
    auto* a = Add<FixedAndUpdate>("a");
    Add<FixedAndUpdate>("b");
    t.runtime.Frame(0.02);
    Destroy(a->gameObject());
    t.runtime.Frame(0.02);
    g_calls.clear();
    t.runtime.Frame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Fixed", "b.Update"}));
}

}  // namespace
