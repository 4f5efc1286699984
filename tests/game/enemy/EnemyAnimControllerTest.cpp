/*
 * Runs an enemy animation controller on a live Animator and checks two things: events placed in a
 * clip come out as the controller's notices, and its Fall flag blocks further state requests. The
 * fixture builds a one-bone enemy with idle, fall and attack states, then activates it and steps
 * one frame so the default state is playing before a test begins.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "game/common/Animation.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "support/TestRuntime.h"

using namespace engine;
namespace Animation = game::Animation;

namespace {

// Each clip lasts one second, so an event time of 0.3 means the same in seconds as in fractions of
// the clip.
std::shared_ptr<AnimationClip> Clip(const char* name, bool loop, std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1;
    c->loop = loop;
    c->events = std::move(events);
    return c;
}

struct EnemyAnim : ::testing::Test {
    testing_support::TestRuntime t;
    AnimationSystem system;
    game::EnemyAnimController* anim = nullptr;

    void SetUp() override {
        t.runtime.AddSystem(&system);
        GameObject* go = GameObject::Create("Enemy");
        // The object stays inactive until the rig, states, animator and AnimDefault are all in
        // place, so the controller does not start half wired.
        go->SetActive(false);
        Rig::CreateBone("Hips", go->transform(), {0, 1, 0});
        go->AddComponent<Rig>()->Bind(go->transform()->Find("Hips"));
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState(Animation::Enemy::Idle_1, Clip("Idle", true));
        controller->AddState(Animation::Enemy::Fall, Clip("Fall", true));
        controller->AddState(
            Animation::Enemy::Attack_1,
            Clip("Attack", false,
                 {{0.3f, "EventFlipFace", ""}, {0.5f, "EventTakeDamage", ""}, {0.7f, "EventFlipBody", ""}}));
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        anim = go->AddComponent<game::EnemyAnimController>();
        anim->animator = animator;
        anim->AnimDefault = Animation::Enemy::Idle_1;
        go->SetActive(true);
        t.Frames(1);
    }
    // The runtime holds a pointer to system, and system is declared after t and so destroyed
    // before it. Removing it here keeps that pointer from outliving its target.
    void TearDown() override { t.runtime.RemoveSystem(&system); }
};

TEST_F(EnemyAnim, ClipEventsRaiseTheTurnAndStrikeNotices) {
    int face = 0, body = 0, strike = 0;
    anim->ChangeFaceDirection.AddListener(anim, [&] { ++face; });
    anim->ChangeBodyDirection.AddListener(anim, [&] { ++body; });
    anim->OnTakeDamage.AddListener(anim, [&] { ++strike; });
    anim->CrossFade(Animation::Enemy::Attack_1);
    EXPECT_EQ(anim->CurrentAnim(), Animation::Enemy::Attack_1);
    // 1.2 seconds runs past the last event at 0.7 and past the end of the non-looping clip, so a
    // count of 1 also shows that no event repeats.
    t.Seconds(1.2);
    EXPECT_EQ(face, 1);
    EXPECT_EQ(strike, 1);
    EXPECT_EQ(body, 1);
}

TEST_F(EnemyAnim, WhileFallingEveryOtherRequestIsIgnored) {
    EXPECT_EQ(anim->CurrentAnim(), Animation::Enemy::Idle_1);
    anim->CrossFade(Animation::Enemy::Fall);
    // The flag is set by hand once the fall state is current. From then on both a named request
    // and the default request leave the current state alone.
    anim->Fall = true;
    anim->CrossFade(Animation::Enemy::Attack_1);
    anim->CrossFadeDefault();
    EXPECT_EQ(anim->CurrentAnim(), Animation::Enemy::Fall);
    anim->Fall = false;
    // CurrentAnim changes within the request itself, so no frame is needed before checking it.
    anim->CrossFadeDefault();
    EXPECT_EQ(anim->CurrentAnim(), Animation::Enemy::Idle_1);
}

}  // namespace
