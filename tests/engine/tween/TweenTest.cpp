/*
 * Drives tweens through a headless test runtime in fixed steps of a tenth of a second and compares
 * the animated values with results worked out by hand. A factory call on Tweens registers a tween
 * and returns a handle whose chained setters adjust it before it first plays. Nothing moves until
 * the runtime runs frames, so each test sets up, steps, then checks. Getter and setter lambdas
 * capture local variables by reference, so those variables must outlive the frames that play the
 * tween. The later tests cover callbacks, target lifetime, frame order and handle reuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// With this step a one-second tween takes ten frames, so the frame count divided by ten is its
// linear progress.
constexpr double DT = 0.1;

// Member order matters: the runtime is constructed first because the game object is created inside
// the world it sets up.
struct Tweening : ::testing::Test {
    testing_support::TestRuntime rt;
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    void Step(int frames, double dt = DT) { rt.Frames(frames, dt); }
};

// A tolerance of 0 demands the exact value, which the tests use where a finished tween must land
// on its target without rounding drift.
void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The angle may come back as just under 360 instead of 0, so checks near a full turn go through
// Mathf::DeltaAngle.
float Yaw(const Transform* t) {
    return t->localEulerAngles().y;
}

}  // namespace

TEST_F(Tweening, MovesWithTheDefaultEaseAndLandsExactly) {
    t->SetPosition({1, 0, 0});
    Tween tw = Tweens::Move(t, {3, 2, 0}, 1.0f);
    Step(4);
    // No ease was set, so this pins the default to OutQuad. At 0.4 that gives 1 - 0.6 * 0.6 =
    // 0.64, hence x = 2.28 and y = 1.28.
    float e = Easing::Evaluate(Ease::OutQuad, 0.4f);
    ExpectVec(t->position(), {1 + 2 * e, 2 * e, 0});
    EXPECT_TRUE(tw.IsActive());
    Step(6);
    ExpectVec(t->position(), {3, 2, 0}, 0);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, EaseAndCurveShapeTheProgress) {
    float x = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::InBack);
    Step(3);
    EXPECT_NEAR(x, 10 * Easing::Evaluate(Ease::InBack, 0.3f), 1e-4);
    // InBack first pulls back past the start, so progress must not be clamped to the range 0 to 1.
    EXPECT_LT(x, 0.0f);

    float y = 0;
    // A curve over [0, 2] is stretched onto the tween's duration.
    AnimationCurve curve{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0.5f, 0, 0}};
    // Half of the one-second duration maps to curve time 1, where the value 1 gives the full 4.
    // The end maps to curve time 2, where 0.5 gives 2, so a curve may finish away from the target
    // value.
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 4.0f, 1.0f).SetEase(curve);
    Step(5);
    EXPECT_NEAR(y, 4.0f, 1e-4);  // curve at time 1
    Step(5);
    EXPECT_NEAR(y, 2.0f, 1e-4);
}

TEST_F(Tweening, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    int starts = 0;
    Tween tw = Tweens::Scale(t, 0.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Step(5);
    ExpectVec(t->localScale(), {1, 1, 1});
    // A tween still waiting out its delay does not count as playing.
    EXPECT_FALSE(tw.IsPlaying());
    t->SetLocalScale({2, 2, 2});  // changed during the delay: the tween starts from here
    Step(4);
    EXPECT_EQ(starts, 0);
    Step(2);  // 1.1 s: 0.1 s past the delay
    EXPECT_EQ(starts, 1);
    // A fifth of the 0.5 s duration has passed, so 2 * (1 - 0.2) = 1.6. A start value taken at
    // creation would have given 0.8 instead.
    ExpectVec(t->localScale(), {1.6f, 1.6f, 1.6f});
    Step(4);
    ExpectVec(t->localScale(), {0, 0, 0});
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweening, LoopKinds) {
    struct Case {
        LoopType type;
        int loops;
        int frames;  // of 0.1 s on a 1 s linear tween 0 -> 1
        float want;
        bool active;
    } cases[] = {
        {LoopType::Restart, 3, 13, 0.3f, true},      {LoopType::Restart, 3, 30, 1.0f, false},
        {LoopType::Yoyo, 2, 13, 0.7f, true},         {LoopType::Yoyo, 2, 20, 0.0f, false},
        {LoopType::Yoyo, 3, 30, 1.0f, false},        {LoopType::Incremental, 3, 13, 1.3f, true},
        {LoopType::Incremental, 3, 35, 3.0f, false}, {LoopType::Restart, -1, 1005, 0.5f, true},
        {LoopType::Yoyo, -1, 1013, 0.7f, true},
    };
    for (const Case& c : cases) {
        // A fresh world per row keeps the previous row's endless tweens from running on into this
        // one.
        testing_support::TestRuntime local;
        float x = 0;
        Tween tw = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type);
        local.Frames(c.frames, DT);
        // The looser tolerance leaves room for rounding that builds up over about a thousand added
        // time steps.
        EXPECT_NEAR(x, c.want, 1e-3) << "type " << int(c.type) << " loops " << c.loops << " frames "
                                     << c.frames;
        EXPECT_EQ(tw.IsActive(), c.active) << "type " << int(c.type) << " loops " << c.loops;
    }
}

TEST_F(Tweening, CallbacksRunInOrderAndTheHandleGoesInactive) {
    std::vector<std::string> log;
    Tween tw = Tweens::MoveX(t, 5, 0.3f)
                   .OnStart([&] { log.push_back("start"); })
                   .OnUpdate([&] { log.push_back("update"); })
                   .OnComplete([&] { log.push_back("complete"); });
    Step(5);
    // The 0.3 s tween gets three updates, the last at the end value and before completion. The two
    // spare frames must add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);  // a dead handle is harmless
    // Setters on a finished handle must be ignored too: the callback added here must not run, so
    // the log keeps its five entries.
    tw.SetEase(Ease::Linear).OnComplete([&] { log.push_back("again"); });
    Step(2);
    EXPECT_EQ(log.size(), 5u);
}

// A zero duration must not divide elapsed time by zero; the tween jumps to its end and completes
// within one pass.
TEST_F(Tweening, ZeroDurationCompletesOnTheFirstPass) {
    bool done = false;
    Tweens::Move(t, {1, 1, 1}, 0.0f).OnComplete([&] { done = true; });
    Step(1);
    EXPECT_TRUE(done);
    ExpectVec(t->position(), {1, 1, 1}, 0);
}

TEST_F(Tweening, KillStopsWhereItIsOrCompletes) {
    bool completed = false;
    Tween a = Tweens::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Step(3);
    // A plain kill leaves x at 3, three tenths of the way to 10, and skips the completion
    // callback.
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Step(3);
    EXPECT_NEAR(t->position().x, 3, 1e-4);
    EXPECT_FALSE(completed);

    Tween b = Tweens::MoveX(t, -4, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Step(2);
    // Asking for completion has to work for an endless loop as well: it puts x on the target value
    // -4 and fires OnComplete, although the loops would never get there by themselves.
    b.Kill(true);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(t->position().x, -4, 1e-4);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(Tweening, CompletingFromItsOwnCallbacksDoesNotRecurse) {
    int updates = 0, completes = 0;
    // Declared before it is assigned because the callbacks capture the handle by reference and
    // read it when the frames run.
    Tween tw;
    tw = Tweens::MoveX(t, 2, 1.0f)
             .OnUpdate([&] {
                 ++updates;
                 // The first call completes the tween, which applies the end value and raises one
                 // more update. That nested update arrives here again, and this time the kill must
                 // do nothing, or it would recurse without end.
                 tw.Kill(true);
             })
             .OnComplete([&] {
                 ++completes;
                 // Killing by target from inside the completion callback must not complete the
                 // same tween a second time.
                 Tweens::Kill(t, true);
             });
    Step(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 2);  // the frame's own update, then the one at the end value
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, KillByTargetTouchesOnlyThatObject) {
    GameObject* other = GameObject::Create("other");
    Tween a = Tweens::Move(t, {1, 0, 0}, 1);
    Tween b = Tweens::Scale(t, 2.0f, 1);
    Tween c = Tweens::Move(other->transform(), {1, 0, 0}, 1);
    int completes = 0;
    b.OnComplete([&] { ++completes; });
    // The result is the number of tweens ended: the move and the scale on this transform, but not
    // the move on the other object.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_EQ(completes, 1);
    ExpectVec(t->localScale(), {2, 2, 2}, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    // Both tweens are already gone, so a second kill finds nothing and reports 0.
    EXPECT_EQ(Tweens::Kill(go), 0);
}

TEST_F(Tweening, DestroyingTheTargetKillsItsTweensWithoutCallbacks) {
    bool completed = false;
    bool updatedAfter = false;
    bool destroyed = false;
    Tween tw = Tweens::Scale(t, 0.0f, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] {
        if (destroyed) updatedAfter = true;
    });
    Step(2);
    Destroy(go);
    Step(1);  // the object goes at the end of this frame
    // Set only after the frame in which the object goes, because the tween may still update
    // legitimately during that frame.
    destroyed = true;
    // Twenty frames outlast the one-second tween, so a survivor would have reached its completion
    // callback by now.
    Step(20);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfter);
}

TEST_F(Tweening, AccessorTweensDieWithTheirTargetObject) {
    struct Bar : Component {
        float fill = 1;
    };
    Bar* bar = go->AddComponent<Bar>();
    // The first argument ties the tween's life to the component, since the lambdas alone do not
    // tell the system which object they touch.
    Tween tw = Tweens::FillAmount(
        bar, [bar] { return bar->fill; }, [bar](float v) { bar->fill = v; }, 0.5f, 0.5f);
    tw.SetEase(Ease::Linear);
    Step(2);
    // 0.2 s of 0.5 s is progress 0.4, so the fill goes from 1 towards 0.5 by 0.4 * 0.5 and reads
    // 0.8.
    EXPECT_NEAR(bar->fill, 0.8f, 1e-4);
    // Destroying the component alone is enough to end the tween; the game object stays.
    Destroy(bar);
    Step(10);  // would write through a freed component if the tween lived on
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, PauseAndPlay) {
    Tween tw = Tweens::MoveY(t, 1, 1.0f).SetEase(Ease::Linear);
    Step(2);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    Step(5);
    // The five paused frames do not count as elapsed time, so after resuming, three more frames
    // give 0.5 and not 1.
    EXPECT_NEAR(t->position().y, 0.2f, 1e-4);
    tw.Play();
    Step(3);
    EXPECT_NEAR(t->position().y, 0.5f, 1e-4);
}

// SetUpdate(true) selects real time. At scale 0.1, five frames add 5 * 0.01 = 0.05 to the scaled
// tween and 0.5 to the real one; at scale 0 only the real one goes on, to 0.8.
TEST_F(Tweening, GameTimeSlowsWithTheScaleAndRealTimeDoesNot) {
    float scaled = 0, real = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0.1f);
    Step(5);
    EXPECT_NEAR(scaled, 0.05f, 1e-4);
    EXPECT_NEAR(real, 0.5f, 1e-4);
    Time::SetTimeScale(0.0f);
    Step(3);
    EXPECT_NEAR(scaled, 0.05f, 1e-4);
    EXPECT_NEAR(real, 0.8f, 1e-4);
    // The scale is changed through a static call and not on the fixture, so the normal rate is put
    // back here.
    Time::SetTimeScale(1.0f);
}

TEST_F(Tweening, CallbacksMayCreateAndKillTweens) {
    float x = 0, y = 0, z = 0;
    Tween third;
    Tween chained;
    // This tween must be created before the third one, so that on the second frame it completes
    // and kills the third before that one has had its turn. That is why z stays at 0.1.
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f).OnComplete([&] {
        third.Kill();  // later in the list: must not run this frame
        chained = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.2f).SetEase(Ease::Linear);
    });
    third = Tweens::To([&] { return z; }, [&](float v) { z = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(1);
    EXPECT_NEAR(z, 0.1f, 1e-4);
    Step(1);
    EXPECT_NEAR(z, 0.1f, 1e-4);
    EXPECT_FALSE(third.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(y, 0.0f);  // made during the pass: starts on the next one
    Step(1);
    // One frame of a 0.2 s tween is half way; the pass that created it did not count.
    EXPECT_NEAR(y, 0.5f, 1e-4);
}

// The order within a frame is Update, then tweens, then LateUpdate. LateUpdate therefore records
// what the tween wrote, not the 100 that Update sets each frame.
TEST_F(Tweening, PlaysAfterUpdateAndRoutinesAndBeforeLateUpdate) {
    struct Probe : Component {
        std::vector<float> late;
        bool started = false;
        void Update() override {
            transform()->SetPosition({100, 0, 0});  // the tween overrides this in the same frame
            if (!started) {
                started = true;
                Tweens::MoveX(transform(), 1, 0.4f).SetEase(Ease::Linear);  // plays this frame already
            }
        }
        void LateUpdate() override { late.push_back(transform()->position().x); }
    };
    auto* p = go->AddComponent<Probe>();
    Step(4);
    ASSERT_EQ(p->late.size(), 4u);
    // Started from 100 (Update ran first), each frame overriding Update's write.
    EXPECT_NEAR(p->late[0], 100 - 99 * 0.25f, 1e-3);
    EXPECT_NEAR(p->late[3], 1.0f, 1e-4);
}

// Tweens run in creation order and do not cancel each other, so the last writer decides the value.
TEST_F(Tweening, LaterTweensWinOnTheSameValue) {
    Tweens::MoveX(t, 5, 1.0f);
    Tweens::MoveX(t, -5, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // The second starts where the first put x in the same pass, then overrides it.
    float start = 5 * Easing::Evaluate(Ease::OutQuad, 0.1f);
    // The first tween puts x at 5 * 0.19 = 0.95 in the first pass, and half way from there to -5
    // is -2.025.
    EXPECT_NEAR(t->position().x, start + (-5 - start) * 0.5f, 1e-4);
    Step(5);
    EXPECT_FLOAT_EQ(t->position().x, -5.0f);
}

TEST_F(Tweening, PerAxisMovesLeaveOtherAxesAlone) {
    t->SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(t, 4, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // Writing x and z while y is half way shows that the tween reads the current position each
    // frame and replaces only y.
    t->SetLocalPosition({7, t->localPosition().y, 9});  // someone else moves x and z meanwhile
    Step(5);
    ExpectVec(t->localPosition(), {7, 4, 9});
}

TEST_F(Tweening, WorldAndLocalMovesUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    // Passing false keeps the local position, so the child sits at local zero and world x = 10.
    t->SetParent(parent->transform(), false);
    Tweens::Move(t, {12, 0, 0}, 0.5f);
    Step(5);
    // The world target 12 under a parent at 10 comes out as local 2.
    ExpectVec(t->localPosition(), {2, 0, 0});
    Tweens::LocalMove(t, {0, 1, 0}, 0.5f);
    Step(5);
    ExpectVec(t->position(), {10, 1, 0});
}

TEST_F(Tweening, JumpArcsAndLands) {
    t->SetPosition({0, 0, 0});
    Tweens::Jump(t, {4, 0, 0}, 2, 1, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // A jump adds a parabola of 4 * height * f * (1 - f) to the straight line; half way through,
    // that is the full height of 2.
    ExpectVec(t->position(), {2, 2, 0});
    Step(5);
    ExpectVec(t->position(), {4, 0, 0}, 0);

    t->SetPosition({0, 1, 0});
    Tweens::Jump(t, {2, 3, 0}, 1, 2, 1.0f).SetEase(Ease::Linear);
    Step(5);  // between the hops: on the straight line
    ExpectVec(t->position(), {1, 2, 0});
    Step(2);  // 0.7: a quarter past the second hop's start... 4 * 0.4 * 0.6 above the line
    // With two hops, progress 0.7 is 1.4 hops, so the second hop is at 0.4. The line itself has
    // reached x = 1.4 and y = 2.4.
    ExpectVec(t->position(), {1.4f, 2.4f + 0.96f, 0});
}

TEST_F(Tweening, RotatesTheShortWayOrInFullTurns) {
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // From 350 to 10 the short way passes through 0; interpolating the raw angles would pass
    // through 180 instead.
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(t), 0), 0, 1e-3);
    Step(5);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(t), 10), 0, 1e-3);

    t->SetLocalEulerAngles({0, 0, 0});
    // FullTurns interpolates the angles themselves, so 720 means two whole turns: 72 after one
    // frame and 216 after three. By the short way the same target would not move at all.
    Tweens::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::FullTurns).SetEase(Ease::Linear);
    Step(1);
    EXPECT_NEAR(Yaw(t), 72, 1e-2);
    Step(2);
    EXPECT_NEAR(Yaw(t), 216, 1e-2);
    Step(7);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(t), 0), 0, 1e-2);

    // World rotation under a turned parent.
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    t->SetParent(parent->transform(), false);
    t->SetLocalRotation(Quat::Identity());
    Tweens::Rotate(t, {0, 270, 0}, 0.5f);
    Step(5);
    EXPECT_NEAR(Mathf::DeltaAngle(t->eulerAngles().y, 270), 0, 1e-2);
    // World 270 minus the parent's 90 leaves a local yaw of 180.
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(t), 180), 0, 1e-2);
}

TEST_F(Tweening, RelativeAndFrom) {
    t->SetPosition({1, 1, 0});
    // SetRelative turns the target into an offset from the start: {1, 1, 0} plus {2, 0, 0}.
    Tweens::Move(t, {2, 0, 0}, 0.5f).SetRelative();
    Step(5);
    ExpectVec(t->position(), {3, 1, 0});

    t->SetLocalScale({1, 1, 1});
    // From swaps the ends: the given 0 becomes the start and the current scale 1 the goal. The
    // start is written immediately, so the old scale does not show for a frame.
    Tweens::Scale(t, 0.0f, 1.0f).SetEase(Ease::Linear).From();
    ExpectVec(t->localScale(), {0, 0, 0});  // applied at once
    Step(5);
    ExpectVec(t->localScale(), {0.5f, 0.5f, 0.5f});
    Step(5);
    ExpectVec(t->localScale(), {1, 1, 1});

    t->SetLocalEulerAngles({0, 30, 0});
    Tweens::LocalRotate(t, {0, 90, 0}, 0.5f, RotateMode::FullTurns).SetRelative();
    Step(5);
    EXPECT_NEAR(Yaw(t), 120, 1e-2);
}

TEST_F(Tweening, ColourFadeAndAnchorKinds) {
    Color c{1, 0, 0, 1};
    Tweens::ColorTo(
        nullptr, [&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0}, 1.0f)
        .SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.b, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    Step(5);

    Color d{0.2f, 0.3f, 0.4f, 1};
    Tweens::Fade(
        nullptr, [&] { return d; }, [&](Color v) { d = v; }, 0.0f, 0.5f);
    Step(2);
    // The fade has to read the colour afresh on each pass and change alpha alone, or this red
    // would be overwritten by the one it started with.
    d.r = 0.9f;  // tinted meanwhile: the fade only owns alpha
    Step(3);
    EXPECT_FLOAT_EQ(d.r, 0.9f);
    EXPECT_FLOAT_EQ(d.g, 0.3f);
    EXPECT_FLOAT_EQ(d.a, 0.0f);

    Vec2 anchored{5, 24};
    Tweens::AnchorPosY(
        nullptr, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, 50, 0.2f)
        .SetUpdate(true);
    Step(2);
    EXPECT_FLOAT_EQ(anchored.x, 5.0f);
    EXPECT_FLOAT_EQ(anchored.y, 50.0f);

    Vec3 v3{};
    // The Vec3 and Vec2 overloads finish in the single frame that their 0.1 s lasts, landing
    // exactly.
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1, 2, 3}, 0.1f);
    Vec2 v2{};
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, 5}, 0.1f);
    Step(1);
    ExpectVec(v3, {1, 2, 3}, 0);
    EXPECT_EQ(v2, (Vec2{4, 5}));
}

TEST_F(Tweening, PoolsGrowBeyondCapacityAndOldHandlesStayDead) {
    // The capacity is a starting size, not a limit: 300 tweens go into room for 200.
    Tweens::SetCapacity(200, 100);
    std::vector<float> values(300, 0.0f);
    std::vector<Tween> handles;
    for (size_t i = 0; i < values.size(); ++i)
        handles.push_back(Tweens::To([&values, i] { return values[i]; },
                                     [&values, i](float v) { values[i] = v; }, static_cast<float>(i), 0.2f));
    EXPECT_EQ(Tweens::ActiveCount(), 300);
    Step(3);
    for (size_t i = 0; i < values.size(); ++i) ASSERT_FLOAT_EQ(values[i], static_cast<float>(i));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // New tweens reuse the freed slots; the old handles must not see them.
    Tween fresh = Tweens::MoveX(t, 1, 1);
    // A handle must therefore identify one particular tween and not just its slot, or one of these
    // would report the fresh tween as its own.
    for (const Tween& h : handles) ASSERT_FALSE(h.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(Tweening, ANewRuntimeStartsWithoutTheOldWorldsTweens) {
    Tween old = Tweens::MoveX(t, 1, 1);
    EXPECT_TRUE(old.IsActive());
    {
        testing_support::TestRuntime other;  // a test or scene reload replacing the world
        // Merely constructing a second runtime drops the first world's tweens, even though the
        // fixture's runtime still exists.
        EXPECT_FALSE(old.IsActive());
        GameObject* g = GameObject::Create("g");
        Tweens::MoveX(g->transform(), 2, 0.2f);
        other.Frames(3, DT);
        EXPECT_FLOAT_EQ(g->transform()->position().x, 2.0f);
    }
}
