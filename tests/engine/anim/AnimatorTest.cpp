/*
 * Tests the Animator: clip playback, events, cross-fades, layers, speed and how it runs under the
 * AnimationSystem. The Character fixture builds a small bone chain and a controller whose clips
 * turn only UpperArm about z, so a pose can be checked as one angle. Most tests pick a state with
 * Play or CrossFade, call Advance directly and compare that angle, the state info and the messages
 * collected by a Listener. Tests that step the runtime instead go through the system, which needs
 * to have been added to the runtime first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipReader.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<std::string> calls;  // "handler:arg"
    // When set, the handler for OnLanded starts a cross-fade from inside the animator's own
    // Advance.
    Animator* crossFadeOnLand = nullptr;
    bool OnMessage(std::string_view handler, std::string_view arg) override {
        calls.push_back(std::string(handler) + ":" + std::string(arg));
        if (handler == "OnLanded" && crossFadeOnLand) crossFadeOnLand->CrossFade("Rig|Idle", 0.1f);
        return true;
    }
    int Count(std::string_view handler) const {
        int n = 0;
        // Matches only at the start of the entry, and the colon closes the name: "E1:end" counts
        // for E1, while an entry "E10:" would not.
        for (auto& c : calls) n += c.rfind(std::string(handler) + ":", 0) == 0;
        return n;
    }
};

// A one-second clip turning UpperArm about z from `fromDeg` to `toDeg`.
std::shared_ptr<const AnimationClip> TurnClip(const std::string& name, float fromDeg, float toDeg, bool loop,
                                              const std::string& events = "[]") {
    // The events text is pasted in as it is, so it must be a valid JSON array. With keys at 0 and
    // 1 s the angle at time t is fromDeg + t * (toDeg - fromDeg).
    const std::string json = R"({"version": 1, "name": ")" + name + R"(", "length": 1, "loop": )" +
                             (loop ? "true" : "false") + R"(, "bones": {"UpperArm": {"rotation": [
        {"t": 0, "euler": [0, 0, )" +
                             std::to_string(fromDeg) + R"(]}, {"t": 1, "euler": [0, 0, )" +
                             std::to_string(toDeg) + R"(]}]}}, "events": )" + events + "}";
    std::string error;
    auto clip = ClipReader::ParseClip(json, name, error);
    // An expect, because gtest's fatal asserts cannot be used in a function that returns a value.
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A character with Armature/UpperArm/Hand/Tip, an animator and a listener beside it.
struct Character : ::testing::Test {
    testing_support::TestRuntime t;
    AnimationSystem system;
    GameObject* go = nullptr;
    Transform *upper = nullptr, *hand = nullptr, *tip = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
    // Shared ownership lets further animators in a test use the same states, and states added
    // later are seen by animators that already hold it.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    void SetUp() override {
        t.runtime.AddSystem(&system);
        go = GameObject::Create("Hero");
        Transform* armature = Rig::CreateBone("Armature", go->transform(), {0, 1, 0});
        upper = Rig::CreateBone("UpperArm", armature, {0, 0.5f, 0});
        hand = Rig::CreateBone("Hand", upper, {0, 0.5f, 0});
        tip = Rig::CreateBone("Tip", hand, {0, 0.2f, 0});
        go->AddComponent<Rig>()->Bind(armature);
        controller->AddState("Rig|Idle", TurnClip("Idle", 0, 0, true));
        controller->AddState("Rig|Raise", TurnClip("Raise", 0, 90, false));
        // A constant 90 degrees against Idle's constant 0 makes the angle read out the blend
        // weight directly: 45 means half.
        controller->AddState("Rig|Hold", TurnClip("Hold", 90, 90, true));
        // Events sit on both ends and in the middle, so wrap-around and exact hits on a boundary
        // can be told apart.
        controller->AddState("Rig|Loop",
                             TurnClip("Loop", 0, 90, true,
                                      R"([{"time": 0, "function": "E0"}, {"time": 0.5, "function": "EHalf"},
                                                      {"time": 1, "function": "E1", "argument": "end"}])"));
        controller->AddState("Rig|Once",
                             TurnClip("Once", 0, 90, false,
                                      R"([{"time": 0, "function": "E0"}, {"time": 0.5, "function": "EHalf"},
                                                      {"time": 1, "function": "E1"}])"));
        controller->AddState("Rig|Land",
                             TurnClip("Land", 0, 90, false, R"([{"time": 1, "function": "OnLanded"}])"));
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        listener = go->AddComponent<Listener>();
    }
    float ArmZ() const { return Mathf::WrapAngle(upper->localRotation().EulerAngles().z); }
};

}  // namespace

TEST_F(Character, LoopsAndHoldsTheLastFrameWhenNotLooping) {
    controller->AddState("Rig|Wave", TurnClip("Wave", 0, 80, true));
    animator->Play("Rig|Wave", 0, 0);
    animator->Advance(1.25f);
    // 1.25 s wraps to 0.25 of the clip: 0.25 * 80 = 20 degrees.
    EXPECT_NEAR(ArmZ(), 20.0f, 1e-3f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Rig|Wave"));
    // The reported time is not wrapped; its whole part counts the finished loops.
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);

    animator->Play("Rig|Raise", 0, 0);
    animator->Advance(1.5f);
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
    // The pose stays on the last frame while the time runs on past 1.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);
}

TEST_F(Character, PlayAtANormalisedTimeShowsThatFrameAndSkipsEarlierEvents) {
    animator->Play("Rig|Once", 0, 0.75f);
    // A zero step applies the pose without moving time: 0.75 * 90 = 67.5 degrees.
    animator->Advance(0);
    EXPECT_NEAR(ArmZ(), 67.5f, 1e-3f);
    // Time goes from 0.75 to 1.25 and crosses only the event at 1; the two before the start point
    // stay silent.
    animator->Advance(0.5f);
    EXPECT_EQ(listener->Count("E0"), 0);
    EXPECT_EQ(listener->Count("EHalf"), 0);
    EXPECT_EQ(listener->Count("E1"), 1);
    // Play without a time keeps the time of the state already current.
    animator->Play("Rig|Once");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
}

TEST_F(Character, EventsFireOncePerPassIncludingLoopsAndBothEnds) {
    struct Case {
        const char* state;
        float start;
        int steps;  // of 0.125 s
        int e0, eHalf, e1;
    } cases[] = {
        {"Rig|Loop", 0, 17, 3, 2, 2},    // 0..2.125: starts at 0, wraps at 1 and 2
        {"Rig|Loop", 0.5f, 4, 1, 1, 1},  // starting exactly on an event fires it
        {"Rig|Once", 0, 20, 1, 1, 1},    // a clip that does not loop fires each once
        {"Rig|Once", 0.6f, 8, 0, 0, 1},  // jumped over by Play
    };
    for (const Case& c : cases) {
        listener->calls.clear();
        animator->Play(c.state, 0, c.start);
        // 0.125 is exact in binary, so for starts at 0 and 0.5 the summed time lands exactly on
        // 0.5 and 1. Loop from 0.5 takes four steps to 1.0: EHalf at the start, then E1 and E0
        // together at the wrap.
        for (int i = 0; i < c.steps; ++i) animator->Advance(0.125f);
        EXPECT_EQ(listener->Count("E0"), c.e0) << c.state << " from " << c.start;
        EXPECT_EQ(listener->Count("EHalf"), c.eHalf) << c.state << " from " << c.start;
        EXPECT_EQ(listener->Count("E1"), c.e1) << c.state << " from " << c.start;
    }
    // One big step over several loops fires each pass, in order.
    listener->calls.clear();
    animator->Play("Rig|Loop", 0, 0.25f);
    // Runs from 0.25 to 2.25, past 0.5, 1, 1.5 and 2. At each wrap the event ending the pass comes
    // before the one opening the next.
    animator->Advance(2.0f);
    EXPECT_EQ(listener->calls,
              (std::vector<std::string>{"EHalf:", "E1:end", "E0:", "EHalf:", "E1:end", "E0:"}));
}

TEST_F(Character, EventsReachEveryComponentOfTheCharacterButNotItsChildren) {
    auto* second = go->AddComponent<Listener>();
    auto* child = hand->gameObject()->AddComponent<Listener>();
    animator->Play("Rig|Loop", 0, 0.4f);
    // Moves from 0.4 to 0.6, across the event at 0.5 only.
    animator->Advance(0.2f);
    EXPECT_EQ(listener->calls, std::vector<std::string>{"EHalf:"});
    EXPECT_EQ(second->calls, std::vector<std::string>{"EHalf:"});
    EXPECT_TRUE(child->calls.empty());
}

TEST_F(Character, AnEventHandlerMayCrossFadeAway) {
    listener->crossFadeOnLand = animator;
    animator->Play("Rig|Land", 0, 0);
    animator->Advance(1.05f);
    EXPECT_EQ(listener->Count("OnLanded"), 1);
    // The state chosen by the handler is still current once Advance returns, so the rest of that
    // call must not put Land back.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rig|Idle"));
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Advance(1.0f);
    // The state being faded out does not send its end event a second time.
    EXPECT_EQ(listener->Count("OnLanded"), 1);
    EXPECT_NEAR(ArmZ(), 0.0f, 1e-3f);
}

TEST_F(Character, CrossFadeBlendsThePosesOverTheTransition) {
    animator->Play("Rig|Idle", 0, 0);
    animator->Advance(0.1f);
    animator->CrossFade("Rig|Hold", 0.5f);  // half of Idle's one second
    // The target counts as the current state as soon as the fade is asked for, not when it
    // completes.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rig|Hold"));
    animator->Advance(0.25f);
    // 0.25 s of a 0.5 s fade is half way between 0 and 90 degrees.
    EXPECT_NEAR(ArmZ(), 45.0f, 1e-2f);
    EXPECT_TRUE(animator->IsInTransition(0));
    // Brings the total to 0.51 s, just past the end of the fade.
    animator->Advance(0.26f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);

    // A transition that starts part-way through, and one interrupted by another: no jump in the pose.
    animator->CrossFade("Rig|Idle", 0.5f, 0, 0, 0.5f);
    animator->Advance(0);
    EXPECT_NEAR(ArmZ(), 45.0f, 1e-2f);
    animator->CrossFade("Rig|Hold", 0.5f);
    animator->Advance(0);
    // The interrupting fade has made no progress yet, so it must show the blended 45 it took over,
    // neither Idle's 0 nor Hold's 90.
    EXPECT_NEAR(ArmZ(), 45.0f, 1e-2f);
}

TEST_F(Character, SpeedZeroFreezesPoseTimeAndEvents) {
    animator->Play("Rig|Loop", 0, 0.3f);
    animator->speed = 0;
    for (int i = 0; i < 10; ++i) animator->Advance(0.2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-6f);
    // The pose still belongs to the start time: 0.3 * 90 = 27 degrees.
    EXPECT_NEAR(ArmZ(), 27.0f, 1e-3f);
    EXPECT_TRUE(listener->calls.empty());
    // Scrubbing: playing the current state again at another time always moves the pose there.
    animator->Play("Rig|Loop", 0, 0.6f);
    animator->Advance(0.2f);
    EXPECT_NEAR(ArmZ(), 54.0f, 1e-3f);
    // Going from 0.3 to 0.6 by Play passes the event at 0.5 without sending it, because a jump is
    // not playback.
    EXPECT_TRUE(listener->calls.empty());
    // A cross-fade at speed 0 does not progress either.
    animator->CrossFade("Rig|Hold", 0.5f);
    animator->Advance(1.0f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->speed = 1;
    // With speed restored, 0.6 s is enough to finish the whole 0.5 s fade, none of which was used
    // up while frozen.
    animator->Advance(0.6f);
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
}

TEST_F(Character, DisabledAnimatorHoldsItsStateAndIgnoresCrossFades) {
    animator->Play("Rig|Raise", 0, 0);
    t.Seconds(0.25);
    const float held = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The tolerance is a little more than one 1/60 s frame, since time through the runtime moves
    // in whole frames.
    EXPECT_NEAR(held, 0.25f, 0.02f);
    animator->SetEnabled(false);
    animator->CrossFade("Rig|Idle", 0.1f);
    // Play is dropped as well as CrossFade, and neither is kept for later: after enabling, Raise
    // goes on from the held time.
    animator->Play("Rig|Hold", 0, 0);
    t.Seconds(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rig|Raise"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    animator->SetEnabled(true);
    t.Seconds(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held + 0.25f, 0.02f);
}

TEST_F(Character, TheSystemAdvancesByScaledTimeAndSkipsInactiveCharacters) {
    animator->Play("Rig|Idle", 0, 0);
    t.Frames(1);  // the time scale is picked up from the next frame
    Time::SetTimeScale(0.1f);
    t.Frames(61);
    // One frame at full speed adds 1/60 and 61 frames at a tenth add about 0.102. The sum of about
    // 0.118 is within the tolerance of the expected 0.117.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f + 1.0f / 60, 0.005f);
    go->SetActive(false);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    t.Frames(30);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // An inactive character is taken off the system's list, not just passed over during the
    // update.
    EXPECT_EQ(AnimationSystem::ActiveCount(), 0u);
}

TEST_F(Character, BonesNoStateAnimatesAreLeftAlone) {
    tip->SetLocalPosition({0, 0.3f, 0.1f});  // a weapon or gun point moved by game code
    // Hand lies below the animated UpperArm, so its world pose moves, but its local turn must
    // survive because no clip here has a track for it.
    hand->SetLocalEulerAngles({0, 0, 30});
    animator->Play("Rig|Raise", 0, 0.5f);
    animator->Advance(0.1f);
    EXPECT_EQ(tip->localPosition(), Vec3(0, 0.3f, 0.1f));
    EXPECT_NEAR(Mathf::WrapAngle(hand->localEulerAngles().z), 30.0f, 1e-3f);
    // Shows that the animator did run: (0.5 + 0.1) * 90 = 54 degrees.
    EXPECT_NEAR(ArmZ(), 54.0f, 1e-3f);
}

TEST_F(Character, UpperLayersBlendByWeight) {
    animator->Play("Rig|Idle", 0, 0);
    animator->Play("Rig|Hold", 1, 0);
    animator->SetLayerWeight(1, 0.5f);
    animator->Advance(0.1f);
    // Layer 1 holds 90 over the base layer's 0, so weight 0.5 gives 45; at weight 1 it hides the
    // base completely.
    EXPECT_NEAR(ArmZ(), 45.0f, 1e-2f);
    animator->SetLayerWeight(1, 1);
    animator->Advance(0.1f);
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
}

TEST_F(Character, DefaultStateAndUnknownStates) {
    // Only a fallback for an animator on which no state has been requested.
    controller->defaultState = "Rig|Hold";
    auto* other = GameObject::Create("Other");
    Rig::CreateBone("UpperArm", other->transform(), {});
    other->AddComponent<Rig>();
    auto* a = other->AddComponent<Animator>();
    a->SetController(controller);
    a->SetEnabled(false);
    a->SetEnabled(true);  // enabling with nothing asked for starts the default state
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Rig|Hold"));
    a->Play("Rig|Nope", 0, 0);
    a->CrossFade("Rig|Nope", 0.1f);
    // Unknown names are ignored and leave the current state playing.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Rig|Hold"));
    // Asking about a layer that was never played gives an info without a state, so callers must
    // check it before use.
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(3).state);
}

TEST(AnimatorContent, PlaysTheStoredTestClips) {
    testing_support::TestRuntime t;
    AnimationSystem system;
    t.runtime.AddSystem(&system);
    // The library is reached through static calls and shared by the whole process, so it is
    // emptied before this test asks for its controller.
    AnimationLibrary::Clear();
    auto* go = GameObject::Create("Dummy");
    Transform* upper = Rig::CreateBone("UpperArm", go->transform(), {});
    Rig::CreateBone("Hand", upper, {0, 0.5f, 0});
    go->AddComponent<Rig>();
    auto* listener = go->AddComponent<Listener>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimationLibrary::Controller("test_arm"));
    animator->Play("Armature|Wave", 0, 0);
    t.Seconds(0.6);
    EXPECT_EQ(listener->calls, std::vector<std::string>{"OnWaveTop:top"});
    // A lower bound suffices here, as the time reached depends on whole frames.
    EXPECT_GT(Mathf::WrapAngle(upper->localEulerAngles().z), 70.0f);
}

TEST_F(Character, WithoutARigStatesStillRunAndFireEvents) {
    auto* bare = GameObject::Create("Bare");
    auto* l = bare->AddComponent<Listener>();
    auto* a = bare->AddComponent<Animator>();
    a->SetController(controller);
    a->Play("Rig|Once", 0, 0.4f);
    a->Advance(0.2f);
    // With no rig there are no bones to pose, but time still moves from 0.4 to 0.6 and crosses the
    // event at 0.5.
    EXPECT_EQ(l->calls, std::vector<std::string>{"EHalf:"});
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
}
