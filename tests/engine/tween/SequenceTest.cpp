/*
 * Steps tween sequences in fixed frames of 0.1 seconds and checks the animated values, the order
 * of callbacks and which tweens are still active. The fixture's X and Y helpers make linear tweens
 * on two plain floats, so each expected value follows directly from the elapsed time, and Note
 * records callbacks in a shared log. The tests cover timeline placement, loops, killing, nesting,
 * refused additions and dying targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

constexpr double DT = 0.1;

struct Sequences : ::testing::Test {
    testing_support::TestRuntime rt;
    // Created after the runtime member, and the transform is fetched after that; the declaration
    // order carries this dependency.
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    float x = 0;
    float y = 0;
    std::vector<std::string> log;
    void Step(int frames) { rt.Frames(frames, DT); }
    // The getter lets the tween take its starting value from x itself, so a later tween in a
    // sequence can carry on from where an earlier one ended.
    Tween X(float to, float d) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, to, d).SetEase(Ease::Linear);
    }
    Tween Y(float to, float d) {
        return Tweens::To([this] { return y; }, [this](float v) { y = v; }, to, d).SetEase(Ease::Linear);
    }
    TweenCallback Note(std::string s) {
        return [this, s = std::move(s)] { log.push_back(s); };
    }
};

}  // namespace

TEST_F(Sequences, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1.0f))           // 0 .. 1
        .Join(Y(1, 0.5f))          // 0 .. 0.5
        .AppendInterval(0.5f)      // 1 .. 1.5
        .Append(X(0, 0.5f))        // 1.5 .. 2
        .Insert(0.8f, Y(3, 0.2f))  // 0.8 .. 1.0
        .InsertCallback(1.2f, Note("cb"));
    // The inserted tween and callback both lie before 2.0, so they do not lengthen the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Step(3);
    EXPECT_NEAR(x, 0.3f, 1e-4);
    EXPECT_NEAR(y, 0.6f, 1e-4);
    Step(6);  // 0.9
    EXPECT_NEAR(x, 0.9f, 1e-4);
    // Halfway through the inserted tween, which runs from 1 to 3 between 0.8 and 1.0.
    EXPECT_NEAR(y, 2.0f, 1e-4);
    Step(3);  // 1.2
    EXPECT_NEAR(x, 1.0f, 1e-4);
    EXPECT_NEAR(y, 3.0f, 1e-4);
    EXPECT_EQ(log.size(), 1u);
    Step(5);  // 1.7: the second X starts from where the first left x
    // 0.2 into a 0.5 second tween from 1 to 0, so 40% of the way.
    EXPECT_NEAR(x, 0.6f, 1e-4);
    EXPECT_TRUE(s.IsActive());
    Step(3);
    EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Sequences, ChildCallbacksAndSequenceCallbacksKeepTheirOrder) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Note("begin"))
        .Append(X(1, 0.2f).OnStart(Note("x start")).OnComplete(Note("x done")))
        .AppendCallback(Note("middle"))
        .Append(Y(1, 0.2f).OnComplete(Note("y done")))
        .AppendCallback(Note("end"));
    s.OnStart(Note("seq start")).OnComplete(Note("seq done"));
    Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "begin", "x start", "x done", "middle", "y done",
                                             "end", "seq done"}));
}

TEST_F(Sequences, ABigStepStillRunsEverythingInOrder) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 0.05f).OnComplete(Note("x")))
        .AppendCallback(Note("cb"))
        .Append(Y(2, 0.05f).OnComplete(Note("y")))
        .OnComplete(Note("done"));
    // A single frame of 0.1 covers both 0.05 second tweens, so the whole timeline must run within
    // one update.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb", "y", "done"}));
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
}

TEST_F(Sequences, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    x = 5;
    Sequence s = Tweens::NewSequence();
    s.Append(X(10, 0.5f)).AppendCallback(Note("lap"));
    s.SetLoops(3);
    Step(7);  // 0.7: second lap, from the captured start again
    // 0.2 into a lap of 0.5 seconds from 5 to 10: 5 + 5 * 0.4 = 7. Had the lap started from the
    // current x, the value would have stayed at 10.
    EXPECT_NEAR(x, 7.0f, 1e-4);
    EXPECT_EQ(log.size(), 1u);
    Step(10);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 0.5f)).Append(Y(1, 0.5f));
    s.SetLoops(-1, LoopType::Yoyo);
    Step(13);  // 1.3: going back, 0.7 on the timeline
    EXPECT_NEAR(x, 1.0f, 1e-4);
    // Y runs from 0.5 to 1.0 on the timeline, so at 0.7 it is 0.2 / 0.5 = 0.4, whichever way time
    // is moving.
    EXPECT_NEAR(y, 0.4f, 1e-4);
    Step(4);  // 1.7: 0.3 on the timeline
    EXPECT_NEAR(x, 0.6f, 1e-4);
    EXPECT_NEAR(y, 0.0f, 1e-4);
    Step(5);  // 2.2: forwards again
    EXPECT_NEAR(x, 0.4f, 1e-4);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(Sequences, KillingTheSequenceKillsWhatItOwns) {
    Tween a = X(1, 1);
    Tween b = Y(1, 1);
    Sequence s = Tweens::NewSequence();
    s.Append(a).Append(b);
    Step(2);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());  // owned and waiting for its turn
    // The sequence counts as active along with its two children.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    s.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Step(5);
    // Still the value reached after two frames: a plain kill neither finishes the tween nor lets
    // later frames move it.
    EXPECT_NEAR(x, 0.2f, 1e-4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, KillWithCompleteRunsTheRestOfTheTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 1)).AppendCallback(Note("cb")).Append(Y(2, 1)).OnComplete(Note("done"));
    Step(1);
    // X is only a tenth done and Y has not begun, yet both must end at their targets, with the
    // callbacks in timeline order.
    s.Kill(true);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(Sequences, OnlyFreshTweensCanBeAdded) {
    Tween started = X(1, 1);
    Step(1);
    Tween fresh = Y(1, 0.5f);
    Sequence other = Tweens::NewSequence();
    other.Append(fresh);
    Sequence s = Tweens::NewSequence();
    // Three additions are refused: a tween already running, one owned by another sequence, and the
    // sequence itself. Only the interval counts, hence the duration of 0.3.
    s.Append(started).Append(fresh).Append(s).AppendInterval(0.3f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
    Step(1);
    s.Append(X(2, 1));  // s has started: refused
    EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
}

TEST_F(Sequences, NestedSequencesAndDelaysAsOffsets) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Y(1, 0.2f)).AppendCallback(Note("inner"));
    Sequence s = Tweens::NewSequence();
    s.Append(X(1, 0.2f)).Append(inner).Append(X(0, 0.2f).SetDelay(0.3f));
    // 0.2 + 0.2 + 0.5: inside a sequence the delay of 0.3 adds to the length of the last tween.
    EXPECT_FLOAT_EQ(s.Duration(), 0.9f);
    Step(3);
    EXPECT_NEAR(y, 0.5f, 1e-4);
    Step(3);  // 0.6: inside the delay of the last tween
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(log.size(), 1u);
    Step(3);
    EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, ANestedTweenWhoseTargetDiesStopsButTheSequenceGoesOn) {
    GameObject* doomed = GameObject::Create("doomed");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(doomed->transform(), 0.0f, 1.0f)).Join(X(1, 1.0f)).OnComplete(Note("done"));
    Step(2);
    Destroy(doomed);
    Step(9);
    EXPECT_NEAR(x, 1.0f, 1e-4);
    EXPECT_EQ(log.size(), 1u);

    Sequence t2 = Tweens::NewSequence();
    t2.Append(Tweens::MoveX(t, 3, 1.0f)).Join(X(5, 1.0f));
    Step(2);
    // Only the move has this transform as its target. X works through plain callbacks, so it is
    // not matched and the sequence carries on with it.
    EXPECT_EQ(Tweens::Kill(t), 1);  // stops the move only
    Step(9);
    EXPECT_LT(t->position().x, 3.0f);
    EXPECT_NEAR(x, 5.0f, 1e-4);
}

TEST_F(Sequences, GrowThenShrinkLikeAnExclamationMark) {
    // Grow on out-back, then after a pause shrink on in-back and hide the object.
    t->SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
    Tweens::Scale(t, 0.0f, 0.5f).SetDelay(1.5f).SetEase(Ease::InBack).OnComplete([this] {
        go->SetActive(false);
    });
    // At 0.3 the grow tween is 60% through, where out-back is already past 1, at about 1.1.
    Step(3);
    EXPECT_GT(t->localScale().x, 0.9f);
    Step(3);
    EXPECT_GT(t->localScale().x, 1.0f - 1e-4f);  // out-back overshoots and settles at 1
    // Brings the total to 20 frames, or 2.0 seconds: the 1.5 second delay plus the 0.5 second
    // shrink, after which the completion callback hides the object.
    Step(14);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
    EXPECT_FALSE(go->activeSelf());
}
