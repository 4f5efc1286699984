/*
 * Checks the two parts behind an enemy's death on their own: the health count with its damage and
 * heal notices, and the ragdoll built from a rig. The health tests need no physics and read
 * results straight after each call. The ragdoll tests install physics, build a three-bone
 * character and advance it in fixed steps, comparing bone heights and body velocities before and
 * after the ragdoll is switched on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Method.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/common/RagdollController.h"
#include "support/TestRuntime.h"

using namespace engine;
using game::HealthController;
using game::RagdollController;

namespace {

struct Hit {
    Vec3 point, force;
    int health;
    std::string cause;
};

class HealthTest : public ::testing::Test {
  protected:
    testing_support::TestRuntime t;
    HealthController* hc = nullptr;
    std::vector<Hit> hits;
    void SetUp() override {
        hc = GameObject::Create("Unit")->AddComponent<HealthController>();
        hc->OnTakeDamage.AddListener(hc, [this](Vec3 p, Vec3 f, int h, std::string_view e) {
            // The cause arrives as a string_view, so it is copied into a string that stays valid
            // after the call. The health value is the one left after the blow.
            hits.push_back({p, f, h, std::string(e)});
        });
    }
};

TEST_F(HealthTest, HealthGoesNegativeAndEveryHitIsReportedWithAUnitDirection) {
    hc->SetMaxHealth(10, 1);
    // Health starts at 1 of 10 and drops to -9. The force (3, 4) has length 5, so the reported
    // direction is (0.6, 0.8) and its strength is lost.
    hc->TakeDamage({1, 2, 0}, {3, 4, 0}, 10, game::Method::Sword);
    EXPECT_EQ(hc->CurrentHealth(), -9);  // never clamped
    // A force this short is reported as zero instead of being scaled up to a unit vector, yet the
    // blow still costs its one point.
    hc->TakeDamage({}, {0.000001f, 0, 0}, 1, game::Method::Player);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].health, -9);
    EXPECT_EQ(hits[0].cause, "Sword");
    EXPECT_NEAR(hits[0].force.x, 0.6f, 1e-6f);
    EXPECT_NEAR(hits[0].force.y, 0.8f, 1e-6f);
    EXPECT_EQ(hits[1].health, -10);
    EXPECT_EQ(hits[1].force, Vec3{});  // a near-zero blow has no direction
}

TEST_F(HealthTest, ProtectionIgnoresDamageAndHealingStopsAtMax) {
    hc->SetMaxHealth(10, 4);
    hc->SetProtected(true);
    // A protected unit loses nothing and raises no notice either, so listeners never learn of the
    // blow.
    hc->TakeDamage({}, {1, 0, 0}, 3, game::Method::Gun);
    EXPECT_EQ(hc->CurrentHealth(), 4);
    EXPECT_TRUE(hits.empty());
    hc->SetProtected(false);

    std::vector<int> healed;
    hc->OnHeal.AddListener(hc, [&](int h) { healed.push_back(h); });
    // The notice carries the resulting health, not the amount healed: 4 + 3 gives 7, then 7 + 50
    // is cut to the maximum of 10.
    hc->Heal(3);
    hc->Heal(50);
    EXPECT_EQ(healed, (std::vector<int>{7, 10}));
    EXPECT_EQ(hc->CurrentHealth(), 10);
}

class RagdollTest : public ::testing::Test {
  protected:
    testing_support::TestRuntime t;
    GameObject* character = nullptr;
    Rig* rig = nullptr;
    RagdollController* ragdoll = nullptr;

    void SetUp() override {
        Physics::Install(t.runtime);
        character = GameObject::Create("Character");
        Transform* hips = Rig::CreateBone("Hips", character->transform(), {0, 1, 0});
        Transform* chest = Rig::CreateBone("Chest", hips, {0, 0.5f, 0});
        Rig::CreateBone("Head", chest, {0, 0.4f, 0});
        rig = character->AddComponent<Rig>();
        rig->Bind(hips);
        ragdoll = character->AddComponent<RagdollController>();
        // The last argument gives every bone a mass of 2, which the impulse test below relies on.
        ragdoll->BuildFromRig(*rig, 0.1f, 2.0f);
        t.Frames(1);
    }
    void Steps(int n) { t.Frames(n, Time::fixedDeltaTime); }
};

TEST_F(RagdollTest, EveryBoneGetsABodyAndChildrenAHingeAndItStaysStillUntilSwitchedOn) {
    ASSERT_EQ(ragdoll->ragdollRigidbodies.size(), 3u);
    ASSERT_EQ(ragdoll->ragdollColliders.size(), 3u);
    for (auto& rb : ragdoll->ragdollRigidbodies) EXPECT_TRUE(rb->isKinematic());
    for (auto& c : ragdoll->ragdollColliders) EXPECT_FALSE(c->enabled());
    // The root bone has no parent body to hang from, so it gets no hinge. Each other bone is
    // hinged to the body of its parent, as the head is to the chest.
    EXPECT_EQ(rig->BoneTransform("Hips")->gameObject()->GetComponent<HingeJoint>(), nullptr);
    auto* neck = rig->BoneTransform("Head")->gameObject()->GetComponent<HingeJoint>();
    ASSERT_NE(neck, nullptr);
    EXPECT_EQ(neck->connectedBody.Get(),
              rig->BoneTransform("Chest")->gameObject()->GetComponent<Rigidbody>());

    const float headY = rig->BoneTransform("Head")->position().y;
    Steps(30);
    EXPECT_FLOAT_EQ(rig->BoneTransform("Head")->position().y, headY);  // kinematic: gravity does nothing

    ragdoll->SetRagdollActive(true);
    for (auto& rb : ragdoll->ragdollRigidbodies) EXPECT_FALSE(rb->isKinematic());
    for (auto& c : ragdoll->ragdollColliders) EXPECT_TRUE(c->enabled());
    Steps(30);
    // The same 30 steps that left the kinematic head in place now drop it by more than half a
    // unit, so switching the ragdoll on is what made the difference.
    EXPECT_LT(rig->BoneTransform("Head")->position().y, headY - 0.5f);  // falls
}

TEST_F(RagdollTest, ImpulseIsForceTimesMassSquaredOnEveryBodyAndTurnsInterpolationOn) {
    // Gravity is global, so the old value is kept and put back at the end. At zero, the velocities
    // measured below come from the blow alone.
    const Vec2 gravity = Physics::gravity();
    Physics::SetGravity({0, 0});
    ragdoll->SetRagdollActive(true);
    Steps(1);
    // Force 1 times mass 2 squared is an impulse of 4, and divided by mass 2 that gives a speed of
    // 2. The hit point lies far from the character, yet every body receives the push.
    ragdoll->GetHit({5, 5, 0}, {1, 0, 0});
    for (auto& rb : ragdoll->ragdollRigidbodies) {
        EXPECT_NEAR(rb->velocity().x, 2.0f, 0.3f);  // impulse 1×2×2 on mass 2
        EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
    }
    // Undoes the interpolation that GetHit switched on.
    ragdoll->SetNone();
    for (auto& rb : ragdoll->ragdollRigidbodies) EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::None);
    Physics::SetGravity(gravity);
}

TEST_F(RagdollTest, EnablingSetsTimeScaleToOne) {
    Time::SetTimeScale(0.1f);
    // The component is already enabled, so it must be switched off first for the next call to
    // count as enabling.
    ragdoll->SetEnabled(false);
    ragdoll->SetEnabled(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
