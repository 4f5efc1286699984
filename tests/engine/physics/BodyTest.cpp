#include <algorithm>
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/PoseProvider.h"
#include "engine/render/RigidbodyPoseProvider.h"

using namespace engine;
using namespace physics_test;

TEST_F(PhysicsTest, DynamicBodyFallsAndWritesXYRollButKeepsDepthAndYaw) {
    Box("Ground", {0, 0}, {20, 1}, Body::None);
    auto* crate = Box("Crate", {0, 3}, {1, 1}, Body::Dynamic);
    crate->transform()->SetPosition({0, 3, 2.5f});
    crate->transform()->SetEulerAngles({0, 90, 0});
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->SetAngularVelocity(90);
    rb->SetGravityScale(1);
    Steps(100);
    const Vec3 p = crate->transform()->position();
    EXPECT_NEAR(p.y, 1.0f, 0.05f);  // resting on the ground, whichever face is down
    EXPECT_FLOAT_EQ(p.z, 2.5f);
    EXPECT_NEAR(crate->transform()->eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(crate->transform()->eulerAngles().z, rb->rotation()), 0.0f, 0.1f);
    EXPECT_TRUE(rb->IsSleeping() || rb->velocity().Magnitude() < 0.05f);

    // Game code teleports it: the transform wins.
    crate->transform()->SetPosition({5, 6, 2.5f});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-4f);
    EXPECT_LT(rb->position().y, 6.0f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodies) {
    auto* pusher = Box("Pusher", {-2, 0}, {1, 1}, Body::Kinematic);
    auto* ball = Box("Ball", {0, 0}, {0.5f, 0.5f}, Body::Dynamic);
    ball->GetComponent<Rigidbody>()->SetGravityScale(0);
    auto* rb = pusher->GetComponent<Rigidbody>();
    for (int i = 1; i <= 50; ++i) {
        rb->MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_GT(ball->transform()->position().x, 1.2f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);  // no coasting after the move
}

TEST_F(PhysicsTest, ForcesImpulsesAndConstraints) {
    auto* a = Box("A", {0, 0}, {1, 1}, Body::Dynamic);
    auto* rb = a->GetComponent<Rigidbody>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    rb->AddForce({4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // impulse / mass
    rb->AddForce({1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    rb->SetVelocity({});
    rb->AddForce({100, 0});  // a force acts for one step
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 100.0f / 2.0f * 0.02f, 1e-3f);

    rb->SetVelocity({});
    rb->AddForceAtPosition({0, 2}, {0.5f, 0}, ForceMode::Impulse);  // off-centre: it spins
    EXPECT_GT(rb->angularVelocity(), 0.0f);
    rb->SetAngularVelocity(0);
    const float frozenX = a->transform()->position().x;
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    rb->SetVelocity({3, 3});
    rb->AddForceAtPosition({0, 2}, {0.5f, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(a->transform()->position().x, frozenX, 1e-5f);
    EXPECT_GT(a->transform()->position().y, 0.5f);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);

    // Switching to kinematic stops it; forces then do nothing.
    rb->SetIsKinematic(true);
    rb->AddForce({100, 0}, ForceMode::Impulse);
    const float y = a->transform()->position().y;
    Steps(5);
    EXPECT_FLOAT_EQ(a->transform()->position().y, y);
    rb->SetIsKinematic(false);
    rb->SetGravityScale(1);
    Steps(5);
    EXPECT_LT(a->transform()->position().y, y);
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithFalloff) {
    const Vec2 spots[] = {{1, 0}, {2, 0}, {0, -3}, {-1, 1}, {6, 0}};
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(spots); ++i) {
        auto* go = Box("P" + std::to_string(i), spots[i] * 10.0f, {0.2f, 0.2f}, Body::Dynamic);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetGravityScale(0);
        bodies.push_back(rb);
    }
    // Far apart so they do not touch; the explosion is scaled to match.
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(10, {0, 0, 0}, 50, 0, ForceMode::Impulse);
    const Vec2 v1 = bodies[0]->velocity(), v2 = bodies[1]->velocity();
    EXPECT_GT(v1.x, 0);
    EXPECT_NEAR(v1.y, 0, 1e-5f);
    EXPECT_NEAR(v1.Magnitude() / v2.Magnitude(), (1 - 10.0f / 50) / (1 - 20.0f / 50), 1e-3f);
    EXPECT_LT(bodies[2]->velocity().y, 0);  // below: pushed down
    const Vec2 d = bodies[3]->velocity().Normalized();
    EXPECT_NEAR(d.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(bodies[4]->velocity(), Vec2{});  // out of range

    // An upwards modifier lifts what sits level with the centre.
    bodies[0]->SetVelocity({});
    bodies[0]->AddExplosionForce(10, {0, 0, 0}, 50, 10, ForceMode::Impulse);
    EXPECT_GT(bodies[0]->velocity().y, 0);
}

// Transforms keep the step poses; only what draws asks for the pose in between.
TEST_F(PhysicsTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    auto* go = Box("Ball", {0, 0}, {0.5f, 0.5f}, Body::Dynamic);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetGravityScale(0);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({10, 0});
    Time::SetTimeScale(0.1f);  // a step every 0.2 s of real time: many frames in between
    float lastX = -1;
    int between = 0;
    for (int i = 0; i < 60; ++i) {
        t.Frames(1, 1.0 / 60.0);
        const float x = PoseProvider::DrawnPosition(*go->transform()).x;
        // At 10 m/s without gravity the k-th step ends at x = 0.2 k.
        const float k = static_cast<float>(Time::fixedStepCount());
        const Vec2 prev{std::max(0.0f, 0.2f * (k - 1)), 0}, curr{0.2f * k, 0};
        EXPECT_NEAR(go->transform()->position().x, curr.x, 1e-4f);
        EXPECT_GE(x, prev.x - 1e-5f);
        EXPECT_LE(x, curr.x + 1e-5f);
        EXPECT_NEAR(x, rb->InterpolatedPosition().x, 1e-5f);
        EXPECT_GE(x, lastX);  // smooth: never goes back
        if (x > prev.x + 1e-4f && x < curr.x - 1e-4f) ++between;
        lastX = x;
    }
    EXPECT_GT(between, 30);
    // The body itself is not held back by the drawing pose.
    EXPECT_NEAR(rb->position().x, 10.0f * static_cast<float>(Time::fixedStepCount()) * 0.02f, 1e-3f);

    // Once it stops, it is drawn at the body's pose.
    rb->SetVelocity({});
    t.Frames(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(PoseProvider::DrawnPosition(*go->transform()).x, rb->position().x);
    // Placed by game code between steps: drawn where it was put, and the next step takes it there.
    Time::SetTimeScale(1);
    go->transform()->SetPosition({-3, 1, 0});
    EXPECT_FLOAT_EQ(PoseProvider::DrawnPosition(*go->transform()).x, -3.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(rb->position().x, -3.0f);
    EXPECT_FLOAT_EQ(PoseProvider::DrawnPosition(*go->transform()).x, -3.0f);
}

// The drawing's provider remembers which objects have bodies from frame to frame: a body added or
// removed later is seen on the next frame, and a child moves with its parent's drawn pose.
TEST_F(PhysicsTest, DrawingPoseFollowsBodiesAddedAndRemovedBetweenFrames) {
    auto* go = Box("Crate", {1, 2}, {1, 1}, Body::None);
    auto* part = GameObject::Create("Part");
    part->transform()->SetParent(go->transform(), false);
    part->transform()->SetLocalPosition({0.5f, 0, 0});
    RigidbodyPoseProvider poses;
    auto drawnX = [&](const Transform& t) {
        poses.BeginFrame();
        Vec3 p;
        Quat r;
        poses.DrawnPose(t, p, r);
        return p.x;
    };
    Vec3 p;
    Quat r;
    poses.BeginFrame();
    EXPECT_FALSE(poses.TryGetPose(*go, p, r));
    EXPECT_FLOAT_EQ(drawnX(*part->transform()), 1.5f);

    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetGravityScale(0);
    rb->SetVelocity({10, 0});
    Steps(3);
    poses.BeginFrame();
    ASSERT_TRUE(poses.TryGetPose(*go, p, r));
    EXPECT_FLOAT_EQ(p.x, rb->InterpolatedPosition().x);
    EXPECT_FLOAT_EQ(drawnX(*part->transform()), rb->InterpolatedPosition().x + 0.5f);

    Destroy(rb);  // leaving: no longer answers, before and after it has gone
    poses.BeginFrame();
    EXPECT_FALSE(poses.TryGetPose(*go, p, r));
    Steps(1);
    poses.BeginFrame();
    EXPECT_FALSE(poses.TryGetPose(*go, p, r));
    EXPECT_FLOAT_EQ(drawnX(*part->transform()), go->transform()->position().x + 0.5f);

    go->AddComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    poses.BeginFrame();
    EXPECT_TRUE(poses.TryGetPose(*go, p, r));
}

TEST_F(PhysicsTest, HingeLimitsAndRopeLength) {
    auto* anchor = Box("Anchor", {0, 5}, {0.2f, 0.2f}, Body::Static);
    auto* arm = Box("Arm", {1, 5}, {2, 0.2f}, Body::Dynamic);
    auto* hinge = arm->AddComponent<HingeJoint>();
    hinge->connectedBody = anchor->GetComponent<Rigidbody>();
    hinge->anchor = {-1, 0};
    hinge->useLimits = true;
    hinge->lowerAngle = -30;
    hinge->upperAngle = 30;
    hinge->Rebuild();
    ASSERT_TRUE(hinge->IsLinked());
    Steps(100);
    EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.5f);
    const Vec3 tip = arm->transform()->TransformPoint({-1, 0, 0});
    EXPECT_NEAR(tip.x, 0.0f, 0.02f);
    EXPECT_NEAR(tip.y, 5.0f, 0.02f);

    auto* weight = Box("Weight", {3, 5}, {0.3f, 0.3f}, Body::Dynamic);
    auto* rope = weight->AddComponent<DistanceJoint>();
    rope->maxDistanceOnly = true;  // hangs from a point in the world 3 m above it
    rope->autoConfigureConnectedAnchor = false;
    rope->connectedAnchor = {3, 8};
    rope->Rebuild();
    ASSERT_TRUE(rope->IsLinked());
    EXPECT_NEAR(rope->distance, 3.0f, 1e-4f);
    Steps(100);
    EXPECT_NEAR(weight->transform()->position().y, 5.0f, 0.05f);  // hangs at full length
    weight->GetComponent<Rigidbody>()->SetVelocity({0, 20});      // slack rope: free to go up
    Steps(5);
    EXPECT_GT(weight->transform()->position().y, 6.0f);

    // Removing a body drops its joints; they come back when it does.
    anchor->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_FALSE(hinge->IsLinked());
    anchor->GetComponent<Rigidbody>()->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(hinge->IsLinked());
}

TEST_F(PhysicsTest, FixedJointKeepsTheRelativePoseAndGravityCanChange) {
    auto* a = Box("A", {0, 5}, {1, 0.2f}, Body::Dynamic);
    auto* b = Box("B", {1, 5.5f}, {0.2f, 0.2f}, Body::Dynamic);
    auto* weld = b->AddComponent<FixedJoint>();
    weld->connectedBody = a->GetComponent<Rigidbody>();
    weld->Rebuild();
    a->GetComponent<Rigidbody>()->SetAngularVelocity(200);
    Steps(30);
    const Vec3 local = a->transform()->InverseTransformPoint(b->transform()->position());
    EXPECT_NEAR(local.x, 1.0f, 0.02f);
    EXPECT_NEAR(local.y, 0.5f, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(a->transform()->eulerAngles().z, b->transform()->eulerAngles().z), 0.0f,
                1.0f);

    Physics::SetGravity({0, 0});
    a->GetComponent<Rigidbody>()->SetVelocity({});
    b->GetComponent<Rigidbody>()->SetVelocity({});
    a->GetComponent<Rigidbody>()->SetAngularVelocity(0);
    b->GetComponent<Rigidbody>()->SetAngularVelocity(0);
    const float y = a->transform()->position().y;
    Steps(10);
    EXPECT_NEAR(a->transform()->position().y, y, 1e-3f);
    Physics::SetGravity({0, -9.81f});
}

namespace {

uint64_t PoseHash(const std::vector<Rigidbody*>& bodies) {
    uint64_t h = 1469598103934665603ull;
    for (Rigidbody* rb : bodies) {
        const Vec3 p = rb->transform()->position();
        const float vals[3] = {p.x, p.y, rb->rotation()};
        uint32_t bits[3];
        std::memcpy(bits, vals, sizeof bits);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

uint64_t RunScene(int steps) {
    testing_support::TestRuntime t;
    Physics::Install(t.runtime);
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<PolygonCollider>()->SetPoints({{-10, 0}, {10, 0}, {10, 1}, {0, 0.5f}, {-10, 1}});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 25; ++i) {
        auto* go = GameObject::Create("B" + std::to_string(i));
        go->transform()->SetPosition(
            {static_cast<float>(i % 5) - 2.0f, 2.0f + static_cast<float>(i / 5) * 1.1f});
        go->transform()->SetEulerAngles({0, 0, static_cast<float>(i) * 7.0f});
        auto* rb = go->AddComponent<Rigidbody>();
        if (i % 2)
            go->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f});
        else
            go->AddComponent<CircleCollider>()->SetRadius(0.3f);
        bodies.push_back(rb);
    }
    bodies[3]->AddExplosionForce(50, {0, 2, 0}, 5, 1, ForceMode::Impulse);
    t.Frames(steps, Time::fixedDeltaTime);
    return PoseHash(bodies);
}

}  // namespace

TEST(PhysicsDeterminism, SameSceneSameStepsSamePoses) {
    const uint64_t a = RunScene(200);
    const uint64_t b = RunScene(200);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunScene(199));  // the hash does see motion
}

// A resting kinematic body under a body that physics moves (an enemy's bones before it falls
// apart) rides along with the hierarchy instead of being pinned where it was created.
TEST_F(PhysicsTest, KinematicChildRidesAParentMovedByPhysics) {
    for (const bool interpolate : {false, true}) {
        SCOPED_TRACE(interpolate ? "parent interpolated" : "parent not interpolated");
        auto* walker = Box("Walker", {0, 5}, {0.8f, 1.8f}, Body::Dynamic);
        auto* rb = walker->GetComponent<Rigidbody>();
        rb->SetGravityScale(0);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        if (interpolate) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        auto* bone = engine::GameObject::Create("Bone", walker->transform());
        bone->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* boneBody = bone->AddComponent<Rigidbody>();
        boneBody->SetBodyType(engine::RigidbodyType::Kinematic);
        auto* boneShape = bone->AddComponent<engine::CircleCollider>();
        boneShape->SetRadius(0.1f);
        boneShape->SetEnabled(false);  // as a ragdoll's parts are until it falls apart
        Steps(2);
        rb->SetVelocity({10, 0});
        t.Frames(30, 1.0 / 60.0);
        const float x = walker->transform()->position().x;
        EXPECT_GT(x, 3.0f);
        EXPECT_NEAR(bone->transform()->position().x, x, 1e-4f);
        EXPECT_NEAR(bone->transform()->position().y, 5.5f, 1e-4f);
        // The body follows too, so contacts and a later switch to dynamic start from here.
        EXPECT_NEAR(boneBody->position().x, rb->position().x, 1e-4f);
        engine::Destroy(walker);
        Steps(1);
    }
}

// A kinematic body nothing moves (a limp ragdoll bone) hangs from a dynamic body that falls: it keeps
// its place on the body, whether the parent is drawn at its step poses or interpolated between them.
TEST_F(PhysicsTest, AnUndrivenKinematicChildRidesWithTheBodyItHangsFrom) {
    for (const auto mode : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        auto* floor = Box("Floor", {0, 0}, {4, 1}, Body::Kinematic);
        auto* crate = Box("Crate", {0, 1}, {1, 1}, Body::Dynamic);
        auto* rb = crate->GetComponent<Rigidbody>();
        rb->SetGravityScale(1);
        rb->SetInterpolation(mode);
        auto* bone = GameObject::Create("Bone", crate->transform());
        bone->transform()->SetLocalPosition({0, 0.3f, 0});
        bone->AddComponent<Rigidbody>()->SetBodyType(RigidbodyType::Kinematic);
        bone->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
        Steps(200);  // settled and asleep on the floor
        floor->GetComponent<Collider>()->SetEnabled(false);
        for (int i = 0; i < 40; ++i) t.Frames(1, Time::fixedDeltaTime * 0.37);  // frames between the steps
        const float fallen = crate->transform()->position().y;
        EXPECT_LT(fallen, 0.5f);
        EXPECT_NEAR(bone->transform()->localPosition().y, 0.3f, 1e-3f) << static_cast<int>(mode);
        EXPECT_NEAR(bone->GetComponent<Rigidbody>()->position().y, rb->position().y + 0.3f, 0.05f);
        Destroy(floor);
        Destroy(crate);
        Steps(1);
    }
}

// A box's body goes (burst) while a kinematic part still hangs under it: the frames drawn before the
// next step must not look at the body that is gone (the address sanitizer build catches a stale look).
TEST_F(PhysicsTest, APartOutlivesTheBodyItHungFromAcrossDrawnFrames) {
    auto* box = Box("Box", {0, 3}, {1, 1}, Body::Dynamic);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* part = GameObject::Create("Part", box->transform());
    part->transform()->SetLocalPosition({0.3f, 0, 0});
    part->AddComponent<Rigidbody>()->SetBodyType(RigidbodyType::Kinematic);
    part->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
    auto* faller = Box("Faller", {5, 3}, {1, 1}, Body::Dynamic);  // someone is drawn between steps
    faller->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Steps(3);
    Destroy(rb);
    for (int i = 0; i < 6; ++i) t.Frames(1, Time::fixedDeltaTime * 0.3);  // several frames between steps
    EXPECT_NEAR(part->transform()->localPosition().x, 0.3f, 1e-4f);
    Destroy(box);
    Destroy(faller);
    Steps(1);
}

// Moves its body one unit along x every step, from wherever the body is.
struct Stepper : Component {
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->MovePosition(rb->position() + Vec2{1, 0});
    }
};

// Game code turning or mirroring a moving body's transform between steps (a character facing
// about) finds a drawing pose there; the body must not take that pose as a placement: it keeps
// its own path, and the drawing stays between the last two step poses. A real placement still wins.
TEST_F(PhysicsTest, TurningAnInterpolatedTransformDoesNotDragItsBodyBackToTheDrawnPose) {
    struct Case {
        const char* what;
        void (*touch)(Transform*);
    };
    const Case cases[] = {
        {"yaw", [](Transform* tf) { tf->SetLocalRotation(Quat::Euler(0, tf->eulerAngles().y + 90, 0)); }},
        {"mirror",
         [](Transform* tf) {
             tf->SetLocalScale({-tf->localScale().x, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* go = Box(c.what, {0, 0}, {0.5f, 0.5f}, Body::Kinematic);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        Steps(1);
        go->AddComponent<Stepper>();
        const uint64_t first = Time::fixedStepCount();
        Time::SetTimeScale(0.1f);  // many drawn frames between steps
        for (int i = 0; i < 60; ++i) {
            t.Frames(1, 1.0 / 60.0);
            const float k = static_cast<float>(Time::fixedStepCount() - first);
            EXPECT_NEAR(rb->position().x, k, 1e-4f);
            EXPECT_NEAR(go->transform()->position().x, k, 1e-4f);
            const float drawn = PoseProvider::DrawnPosition(*go->transform()).x;
            EXPECT_GE(drawn, std::max(0.0f, k - 1) - 1e-4f);
            EXPECT_LE(drawn, k + 1e-4f);
            if (i % 3 == 1) c.touch(go->transform());
        }
        EXPECT_GE(Time::fixedStepCount() - first, 4u);
        Time::SetTimeScale(1);

        // Placing it by hand still moves the body.
        go->GetComponent<Stepper>()->SetEnabled(false);
        go->transform()->SetPosition({-4, 2, 0});
        Steps(1);
        EXPECT_NEAR(rb->position().x, -4, 1e-4f);
        EXPECT_NEAR(rb->position().y, 2, 1e-4f);
        Destroy(go);
        Steps(1);
    }
}

// A kinematic body carried by a falling one (a shield in a hand) rides along, in its drawing pose
// and in the world, so what it touches is where it is drawn.
TEST_F(PhysicsTest, AKinematicChildRidesOnItsMovingParent) {
    auto* carrier = Box("Carrier", {0, 5}, {0.8f, 1.8f}, Body::Dynamic);
    carrier->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* shield = Box("Shield", {0, 0}, {0.2f, 1.4f}, Body::Kinematic, true);
    shield->transform()->SetParent(carrier->transform());
    shield->transform()->SetLocalPosition({-0.55f, 0.9f, 0});
    Steps(1);
    Time::SetTimeScale(0.25f);
    for (int i = 0; i < 40; ++i) {
        t.Frames(1, 1.0 / 60.0);
        // In the world and on screen alike.
        const Vec3 at = carrier->transform()->position();
        EXPECT_NEAR(shield->transform()->position().x, at.x - 0.55f, 1e-4f);
        EXPECT_NEAR(shield->transform()->position().y, at.y + 0.9f, 1e-4f);
        const Vec3 drawn = PoseProvider::DrawnPosition(*carrier->transform());
        const Vec3 shieldDrawn = PoseProvider::DrawnPosition(*shield->transform());
        EXPECT_NEAR(shieldDrawn.x, drawn.x - 0.55f, 1e-4f);
        EXPECT_NEAR(shieldDrawn.y, drawn.y + 0.9f, 1e-4f);
    }
    Time::SetTimeScale(1);
    Steps(1);
    const Vec2 body = carrier->GetComponent<Rigidbody>()->position();
    EXPECT_LT(body.y, 4.9f) << "it fell";
    const Vec2 s = shield->GetComponent<Rigidbody>()->position();
    EXPECT_NEAR(s.x, body.x - 0.55f, 1e-4f);
    EXPECT_NEAR(s.y, body.y + 0.9f, 1e-4f);
}

// Game code writing a transform without moving it in the plane (a facing turn about y) is taken in
// by the chain version, but nothing differs from the body: it stays asleep where it lay.
TEST_F(PhysicsTest, ATurnAboutYLeavesASleepingBodyAsleepInPlace) {
    Box("Floor", {0, -1}, {10, 1}, Body::Static);
    auto* crate = Box("Crate", {0, 0.5f}, {1, 1}, Body::Dynamic);
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    const Vec2 at = rb->position();
    crate->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));
    Steps(1);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->position(), at);
    // A real placement still moves and wakes it.
    crate->transform()->SetPosition({2, 3, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-4f);
}
