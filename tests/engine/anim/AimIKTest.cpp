#include <gtest/gtest.h>

#include "engine/anim/AimIK.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A shoulder at the origin, a one-unit upper arm up to the elbow and a one-unit forearm.
struct Arm : ::testing::Test {
    testing_support::TestRuntime t;
    GameObject* go = nullptr;
    Transform *shoulder = nullptr, *elbow = nullptr, *hand = nullptr, *target = nullptr;
    AimIK* ik = nullptr;

    void Build(Vec3 forearm) {
        go = GameObject::Create("Enemy");
        shoulder = Rig::CreateBone("Shoulder", go->transform(), {});
        elbow = Rig::CreateBone("Elbow", shoulder, {0, 1, 0});
        hand = Rig::CreateBone("Hand", elbow, forearm);
        target = GameObject::Create("Target")->transform();
        ik = go->AddComponent<AimIK>();
        ik->SetBones(shoulder, elbow, hand);
        ik->SetTarget(target);
        ik->weight = 1;
    }
};

}  // namespace

TEST_F(Arm, ReachesATargetWithinReachKeepingTheBendSide) {
    Build({1, 0, 0});  // bent 90 degrees in the x-y plane
    target->SetPosition({1.5f, 0.5f, 0});
    ik->UpdateSolver();
    ExpectNear(hand->position(), {1.5f, 0.5f, 0});
    EXPECT_NEAR(Vec3::Distance(shoulder->position(), elbow->position()), 1.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(elbow->position(), hand->position()), 1.0f, 1e-4f);
    // Still bent the same way: the elbow on the left of the shoulder-hand line.
    const Vec3 c =
        Vec3::Cross(hand->position() - shoulder->position(), elbow->position() - shoulder->position());
    EXPECT_GT(c.z, 0);
}

TEST_F(Arm, StretchesStraightTowardsATargetOutOfReach) {
    Build({1, 0, 0});
    target->SetPosition({5, 0, 0});
    ik->UpdateSolver();
    ExpectNear(elbow->position(), {1, 0, 0});
    ExpectNear(hand->position(), {2, 0, 0});
}

TEST_F(Arm, AStraightArmBendsInTheCharactersProfilePlane) {
    Build({0, 1, 0});  // straight up: no bend plane of its own
    target->SetPosition({0, 1, 1});
    ik->UpdateSolver();
    ExpectNear(hand->position(), {0, 1, 1});
    EXPECT_NEAR(elbow->position().x, 0, 1e-4f);
}

TEST_F(Arm, ATipHeldByTheHandPointsAtTheTarget) {
    Build({1, 0, 0});
    Transform* muzzle = Rig::CreateBone("Muzzle", hand, {0.5f, 0.2f, 0});
    ik->SetTip(muzzle);
    target->SetPosition({-3, -4, 0});
    ik->UpdateSolver();
    const Vec3 toMuzzle = (muzzle->position() - shoulder->position()).Normalized();
    ExpectNear(toMuzzle, Vec3{-0.6f, -0.8f, 0});
}

TEST_F(Arm, WeightBlendsOverTheAnimatedPoseWithoutCompounding) {
    Build({1, 0, 0});
    target->SetPosition({5, 0, 0});
    ik->weight = 0;
    ik->UpdateSolver();
    ExpectNear(hand->position(), {1, 1, 0});

    ik->weight = 0.5f;
    ik->UpdateSolver();
    const Vec3 half = hand->position();
    EXPECT_GT(half.x, 1.0f);
    EXPECT_LT(half.x, 2.0f);
    // Solving again with nothing re-animating the arm starts from the animated pose, not from ours.
    ik->UpdateSolver();
    ExpectNear(hand->position(), half, 1e-4f);

    // As a component it solves after animation each frame, and only while enabled.
    ik->weight = 1;
    t.Frames(1);
    ExpectNear(hand->position(), {2, 0, 0});
    ik->SetEnabled(false);
    ik->weight = 0;
    t.Frames(1);
    ExpectNear(hand->position(), {2, 0, 0});
}
