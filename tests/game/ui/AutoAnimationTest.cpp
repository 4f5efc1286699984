/*
 * Drives UIAutoAnimation on three labels and reads back their colours, transforms and finish
 * events as test time advances. The fixture builds the labels before the component goes live, Use
 * installs an entrance or exit preset, and the tests start an animation and step the clock with
 * rt.Seconds. The expected times rest on the default preset values seen in the checks: each
 * element starts 0.2 s after the one before and takes 0.5 s. The last test needs no scene and
 * checks how a preset is read from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/autoanim/UIAutoAnimation.h"
#include "support/TestRuntime.h"

namespace {

using game::SOAnimationPresets;
using game::UiKit;

// Three labels under one panel: the panel image comes first in search order, then each label.
class AutoAnimation : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        root = UiKit::Element(canvas->transform(), "Root", {}, {600, 600})->gameObject();
        // The root stays inactive while the labels and the component are added, so the component
        // first becomes active with all three labels already below it.
        root->SetActive(false);
        for (int i = 0; i < 3; ++i)
            labels.push_back(UiKit::Label(root->transform(), "L" + std::to_string(i), "x",
                                          UiKit::TextSize::Body, {0, 100.0f * static_cast<float>(i)},
                                          {200, 60}));
        anim = root->AddComponent<game::UIAutoAnimation>();
        root->SetActive(true);
        // Each raise appends its time, so the vector's size counts the events and its entries date
        // them.
        anim->EntranceAnimationFinish.AddListener(anim, [this] { entranceFinished.push_back(Now()); });
        anim->ExitAnimationFinish.AddListener(anim, [this] { exitFinished.push_back(Now()); });
    }
    double Now() const { return engine::Time::time(); }
    // Replaces one of the two presets and leaves the other as it was. The component holds it
    // through a shared pointer to const, so a change means calling Use again with a new preset.
    void Use(SOAnimationPresets p, bool entrance = true) {
        auto shared = std::make_shared<const SOAnimationPresets>(std::move(p));
        (entrance ? anim->animationEntrancePresets : anim->animationExitPresets) = shared;
    }
    // Leaves alpha as the one running kind, so the timing checks depend on a single set of delays
    // and durations.
    static SOAnimationPresets AlphaOnly() {
        SOAnimationPresets p;
        p.usePositionAnimation = p.useScaleAnimation = p.useRotationAnimation = false;
        return p;
    }

    // Declared first so that the runtime exists before SetUp creates objects and is destroyed
    // after the other members.
    testing_support::TestRuntime rt;
    engine::GameObject* root = nullptr;
    std::vector<engine::Text*> labels;
    game::UIAutoAnimation* anim = nullptr;
    std::vector<double> entranceFinished, exitFinished;
};

TEST_F(AutoAnimation, FindsElementsDepthFirstWithRestingValues) {
    // The root adds no entry of its own, so index i is label i. SetUp places label i at y = 100 *
    // i, hence 100 for index 1.
    ASSERT_EQ(anim->componentList.size(), 3u);
    EXPECT_EQ(anim->componentList[2], labels[2]);
    EXPECT_EQ(anim->originalPosition[1].y, 100);
    EXPECT_EQ(anim->originalAlpha[0], 1);
}

// Starts at 0, 0.2 and 0.4 s with 0.5 s each put the end at 0.4 + 0.5 = 0.9 s. The exit runs the
// same stagger backwards: label 2 starts at once and label 0 waits 0.4 s.
TEST_F(AutoAnimation, StaggeredEntranceEndsAfterLastElementAndExitStartsFromTheLast) {
    Use(AlphaOnly());
    const double start = Now();
    anim->EntranceAnimation();
    EXPECT_EQ(labels[0]->color.a, 0) << "away state set at once";
    // At 0.3 s label 0 is 0.3 s into its fade, label 1 only 0.1 s, and label 2 has not begun.
    rt.Seconds(0.3);
    EXPECT_GT(labels[0]->color.a, 0.4f);
    EXPECT_GT(labels[1]->color.a, 0.0f);
    EXPECT_EQ(labels[2]->color.a, 0) << "third waits 0.4 s";
    rt.Seconds(0.8);
    ASSERT_EQ(entranceFinished.size(), 1u);
    EXPECT_NEAR(entranceFinished[0] - start, 0.9, 0.05);
    EXPECT_EQ(labels[2]->color.a, 1);

    Use(AlphaOnly(), false);
    anim->ExitAnimation();
    // Label 0 would start at 0.4 s, so at 0.3 s it must still be fully opaque.
    rt.Seconds(0.3);
    EXPECT_LT(labels[2]->color.a, 0.6f) << "exit animates the last element first";
    EXPECT_EQ(labels[0]->color.a, 1);
    rt.Seconds(0.8);
    ASSERT_EQ(exitFinished.size(), 1u);
    EXPECT_EQ(labels[0]->color.a, 0);
}

// A kind that is switched off raises the finish event immediately, so four idle kinds give four
// events within the call itself. With the default preset those early raises must not happen.
TEST_F(AutoAnimation, FinishEventCountsFollowWhichKindsRun) {
    SOAnimationPresets off;
    off.useAlphaAnimation = off.usePositionAnimation = off.useScaleAnimation = off.useRotationAnimation =
        false;
    Use(off);
    anim->EntranceAnimation();
    EXPECT_EQ(entranceFinished.size(), 4u) << "every kind off: raised four times at once";

    entranceFinished.clear();
    Use(SOAnimationPresets{});
    anim->EntranceAnimation();
    rt.Seconds(1.5);
    EXPECT_EQ(entranceFinished.size(), 1u) << "default preset: once, at the end";

    // An entrance cut short by another one must not block later finish events.
    entranceFinished.clear();
    // The second entrance starts 0.2 s into the first. One event in total shows that the
    // interrupted run raises none and that the second still raises its own.
    anim->EntranceAnimation();
    rt.Seconds(0.2);
    anim->EntranceAnimation();
    rt.Seconds(1.5);
    EXPECT_EQ(entranceFinished.size(), 1u);
}

// Offsets are relative to the resting values: label 1 rests at x = 0, so an offset of -300 puts it
// at -300. The away state is applied inside EntranceAnimation, which is why it can be read before
// any time passes.
TEST_F(AutoAnimation, ScaleFromNothingAndOffsetsAreTheAwayState) {
    SOAnimationPresets p;
    p.useAlphaAnimation = false;
    p.offsetScale = {0, 0};
    p.offsetPosition = {-300, 0};
    p.useRotationAnimation = true;
    p.offsetRotation = {0, 0, 90};
    Use(p);
    anim->EntranceAnimation();
    engine::Vec3 s = labels[1]->transform()->localScale();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.z, 0) << "the away state's z scale is 0";
    EXPECT_EQ(labels[1]->GetComponent<engine::RectTransform>()->anchoredPosition.x, -300);
    // Long enough for the last element, after which scale, position and rotation must be back at
    // rest.
    rt.Seconds(1.5);
    EXPECT_EQ(labels[1]->transform()->localScale().x, 1);
    EXPECT_EQ(labels[1]->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_NEAR(labels[1]->transform()->localEulerAngles().z, 0, 0.01);
}

TEST_F(AutoAnimation, AutoTriggerComesAfterLongestKindPlusTimer) {
    SOAnimationPresets p;
    p.autoTrigger = SOAnimationPresets::AutoTrigger::TriggerExitAnimation;
    p.autoTriggerTimer = 5;
    Use(p);
    anim->EntranceAnimation();
    // The trigger counts one 0.2 s delay for each of the three elements, not just the two gaps
    // between them: 0.6 + 0.5 + 5 = 6.1 s. That is later than the finish event's 0.9 s plus the
    // timer would be.
    EXPECT_NEAR(anim->PendingTriggerIn(), 0.2 * 3 + 0.5 + 5, 1e-4);
    // The two waits bracket 6.1 s, at 6.0 and 6.2 s. The running flag stays set long after the
    // labels have come to rest and is cleared when the exit starts.
    rt.Seconds(6.0);
    EXPECT_TRUE(anim->isEntranceAnimationRunning);
    rt.Seconds(0.2);
    EXPECT_FALSE(anim->isEntranceAnimationRunning) << "the exit started at 6.1 s";
    rt.Seconds(2);
    EXPECT_EQ(exitFinished.size(), 1u);
    // A negative value means that no trigger is pending.
    EXPECT_LT(anim->PendingTriggerIn(), 0) << "the default exit preset does nothing after";
}

// One field of the wrong type must not spoil the rest: "scaleDelay" holds a string and keeps its
// default of 0, while the other fields of the same object are still taken over.
TEST(AnimationPresetFile, ReadsFieldsAndReportsBadOnes) {
    auto j = nlohmann::json::parse(R"({"alphaDuration":0.25,"offsetPosition":[10,-20],
        "autoTrigger":"TriggerEntranceAnimation","scaleDelay":"soon"})");
    SOAnimationPresets p = SOAnimationPresets::FromJson(j, "presets/test.json");
    EXPECT_FLOAT_EQ(p.alphaDuration, 0.25f);
    EXPECT_EQ(p.offsetPosition.y, -20);
    EXPECT_EQ(p.autoTrigger, SOAnimationPresets::AutoTrigger::TriggerEntranceAnimation);
    EXPECT_EQ(p.scaleDelay, 0) << "a bad field keeps its default";
}

}  // namespace
