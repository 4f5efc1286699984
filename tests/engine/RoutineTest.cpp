/*
 * Tests coroutines run by components: when they resume, what stops them, and how nested and timed
 * waits behave. A test starts a routine on a Counter or Waiter, steps the runtime by frames or
 * seconds, then reads the counters or log that the routine body wrote. Each test builds its own
 * TestRuntime, so clock, time scale and routine list do not carry over.
 */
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
        // Never returns by itself, so the count stops rising only when something else ends the
        // routine.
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
    // Disabling the component leaves the routine running: 3 + 2 = 5 ticks.
    EXPECT_EQ(c->ticks, 5);
    go->SetActive(false);
    t.Frames(2);
    go->SetActive(true);
    t.Frames(2);
    // Deactivating the object ended the routine for good. Activating it again does not restart it,
    // so the count stays at 5.
    EXPECT_EQ(c->ticks, 5);
}

TEST(Routines, FixedStepCountsFollowTimeScale) {
    struct Case {
        float scale;
        int frames;
        uint64_t steps;
    } cases[] = {{1.0f, 60, 50}, {0.1f, 120, 10}, {0.0f, 120, 0}};
    for (auto& cs : cases) {
        // Built anew for each case so the step count starts from zero.
        testing_support::TestRuntime t;
        Time::SetTimeScale(cs.scale);
        auto* c = GameObject::Create("a")->AddComponent<Counter>();
        c->StartCoroutine(c->Fixed());
        t.Frames(cs.frames);
        EXPECT_EQ(Time::fixedStepCount(), cs.steps) << "scale " << cs.scale;
        EXPECT_EQ(static_cast<uint64_t>(c->fixedResumes), cs.steps) << "scale " << cs.scale;
    }
}

namespace {

struct Waiter : Component {
    std::vector<std::string> log;
    bool flag = false;
    static inline WaitForSeconds oneSecond{1.0f};

    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent after child");
    }
    Routine GameWait() {
        co_await oneSecond;
        log.push_back("game");
    }
    Routine RealWait() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real");
    }
    Routine Until() {
        // The condition reads the component through this, so the routine must not be polled after
        // its owner is gone.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine StopsItself() {
        log.push_back("before");
        // Stopping from inside does not cut the body short at this line. It runs on to the next
        // co_await and is never resumed from there.
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("never");
    }
};

}  // namespace

TEST(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    testing_support::TestRuntime t;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Parent());
    EXPECT_EQ(w->log, (std::vector<std::string>{"parent start", "child start"})) << "runs like a call until its first wait";
    t.Frames(1);
    // The child's end and the parent's next line fall in the same frame; returning from a nested
    // routine costs no extra frame.
    EXPECT_EQ(w->log.back(), "parent after child");
    EXPECT_EQ(t.runtime.Routines().ActiveCount(), 0u);
}

TEST(Routines, GameTimeWaitsStopAtScaleZeroRealTimeWaitsGoOn) {
    testing_support::TestRuntime t;
    Time::SetTimeScale(0.0f);
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->GameWait());
    w->StartCoroutine(w->RealWait());
    // At scale 0 the 1.5 s count only for the real-time wait, so the game wait still has its full
    // second to go.
    t.Seconds(1.5);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    // Slightly more than the one second needed, so rounding of frame times cannot decide the
    // result.
    t.Seconds(1.1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routines, WaitUntilAndSelfStop) {
    testing_support::TestRuntime t;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Until());
    t.Frames(3);
    EXPECT_TRUE(w->log.empty());
    w->flag = true;
    t.Frames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"until"}));
    w->log.clear();
    w->StartCoroutine(w->StopsItself());
    t.Frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"before"}));
}

TEST(Routines, DestroyingTheOwnerEndsItsRoutinesAndHandlesStaySafe) {
    testing_support::TestRuntime t;
    auto* go = GameObject::Create("w");
    auto* w = go->AddComponent<Counter>();
    RoutineHandle h = w->StartCoroutine(w->Tick());
    EXPECT_TRUE(h.Running());
    Destroy(go);
    t.Frames(2);
    // The owner is freed by now, yet the handle can still be asked and answers that nothing runs.
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(t.runtime.Routines().ActiveCount(), 0u);
}
