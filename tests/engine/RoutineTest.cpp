#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

struct Counter : Component {
    int ticks = 0;
    int fixedResumes = 0;
    static inline WaitForSeconds wait{0.5f};
    Routine Tick() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    Routine Fixed() {
        while (true) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
        }
    }
};

}  // namespace

TEST(Routines, StopOnDeactivateButNotOnDisable) {
    testing_support::TestRuntime t;
    auto* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    c->StartCoroutine(c->Tick());
    t.Frames(3);
    EXPECT_EQ(c->ticks, 3);
    c->SetEnabled(false);
    t.Frames(2);
    EXPECT_EQ(c->ticks, 5);
    go->SetActive(false);
    t.Frames(2);
    go->SetActive(true);
    t.Frames(2);
    EXPECT_EQ(c->ticks, 5);
}

TEST(Routines, FixedStepCountsFollowTimeScale) {
    struct Case {
        float scale;
        int frames;
        uint64_t steps;
    } cases[] = {{1.0f, 60, 50}, {0.1f, 120, 10}, {0.0f, 120, 0}};
    for (auto& cs : cases) {
        testing_support::TestRuntime t;
        Time::SetTimeScale(cs.scale);
        auto* c = GameObject::Create("a")->AddComponent<Counter>();
        c->StartCoroutine(c->Fixed());
        t.Frames(cs.frames);
        EXPECT_EQ(Time::fixedStepCount(), cs.steps) << "scale " << cs.scale;
        EXPECT_EQ(static_cast<uint64_t>(c->fixedResumes), cs.steps) << "scale " << cs.scale;
    }
}
