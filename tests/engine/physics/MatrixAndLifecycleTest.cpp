/*
 * Checks which kinds of pair send notices, and what becomes of colliders and bodies as they are
 * added, switched off, rescaled or destroyed. One test walks a table of body types and triggers;
 * the others change an object in the middle of a scene, then step and compare logs, attached
 * bodies, positions and ray hits. Some links, such as a collider's attachedRigidbody, are read
 * straight after the change because they must be right without a step. Another test measures that
 * a warmed-up scene steps and answers queries without allocating.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "support/AllocationCounter.h"

using namespace engine;
using namespace physics_test;

namespace {

// One party of a pair, in the terms Box takes. Body::None means a collider without a Rigidbody,
// which differs from Body::Static, a body that is there but static.
struct Side {
    Body body;
    bool trigger;
};
// One row of the table. The test builds the log lines from expected by adding Enter or Exit and
// the other object's name, so Trigger becomes TriggerEnter:B for side a and TriggerEnter:A for
// side b.
struct MatrixCase {
    const char* name;
    Side a, b;
    const char* expected;  // "Collision", "Trigger" or "" for nothing
};

}  // namespace

TEST_F(PhysicsTest, NoticeMatrixFollowsBodyTypesAndTriggers) {
    const MatrixCase cases[] = {
        {"dynamic-static", {Body::Dynamic, false}, {Body::None, false}, "Collision"},
        {"dynamic-dynamic", {Body::Dynamic, false}, {Body::Dynamic, false}, "Collision"},
        {"dynamic-kinematic", {Body::Dynamic, false}, {Body::Kinematic, false}, "Collision"},
        {"dynamic-static trigger", {Body::Dynamic, false}, {Body::None, true}, "Trigger"},
        {"kinematic-static", {Body::Kinematic, false}, {Body::None, false}, ""},
        {"kinematic-kinematic", {Body::Kinematic, false}, {Body::Kinematic, false}, ""},
        {"kinematic trigger-static", {Body::Kinematic, true}, {Body::None, false}, "Trigger"},
        {"kinematic-static trigger", {Body::Kinematic, false}, {Body::None, true}, "Trigger"},
        {"kinematic-kinematic trigger", {Body::Kinematic, false}, {Body::Kinematic, true}, "Trigger"},
        {"static-static trigger", {Body::None, false}, {Body::None, true}, ""},
        {"static body-static trigger", {Body::Static, false}, {Body::None, true}, ""},
    };
    float y = 0;
    for (const MatrixCase& c : cases) {
        // Each row gets its own height, 10 units above the one before, so its pair overlaps by 0.7
        // in x and meets nothing else.
        y += 10;
        auto* a = Box("A", {0.3f, y}, {1, 1}, c.a.body, c.a.trigger);
        auto* b = Box("B", {0, y}, {1, 1}, c.b.body, c.b.trigger);
        // Without gravity a dynamic body does not drop away and end the contact early. Sides
        // without a Rigidbody are skipped.
        for (auto* go : {a, b})
            if (auto* rb = go->GetComponent<Rigidbody>()) rb->SetGravityScale(0);
        auto* aLog = a->AddComponent<Recorder>();
        auto* bLog = b->AddComponent<Recorder>();
        Steps(2);
        // Taking a away to x = 50 parts the pair, which is what should bring the Exit. This works
        // through the transform, so it serves sides with and without a body.
        a->transform()->SetPosition({50, y});
        Steps(2);
        const std::string kind = c.expected;
        std::vector<std::string> wantA, wantB;
        // For an empty kind both wanted logs stay empty, so those rows demand silence from both
        // sides.
        if (!kind.empty()) {
            wantA = {kind + "Enter:B", kind + "Exit:B"};
            wantB = {kind + "Enter:A", kind + "Exit:A"};
        }
        EXPECT_EQ(aLog->log, wantA) << c.name;
        EXPECT_EQ(bLog->log, wantB) << c.name;
        Destroy(a);
        Destroy(b);
        // The step lets the destroyed pair go before the next row reuses the names A and B.
        Steps(1);
    }
}

TEST_F(PhysicsTest, ColliderMovesOntoALaterRigidbodyAndBackToStaticWithoutIt) {
    auto* go = GameObject::Create("Crate");
    go->transform()->SetPosition({0, 5});
    auto* box = go->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody>();
    // The collider was there first; adding the body takes it over within the call, with no step
    // needed.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(25);
    const float y = go->transform()->position().y;
    EXPECT_LT(y, 4.0f);
    // Disabling the body leaves the collider in the world as a static one, so it stops falling but
    // a ray still finds it. The ray comes from above and meets the top face, half a unit over the
    // centre.
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->IsInWorld());
    Steps(10);
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);  // static now
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10}, {0, -1}, hit));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    // Trigger switched while touching: the pair leaves as a collision and comes back as a trigger.
    rb->SetEnabled(true);
    // The floor's top is at y - 0.5, flush with the bottom of the box, so the box lands where it
    // already is.
    Box("Floor", {0, y - 1.0f}, {4, 1}, Body::None);
    auto* log = go->AddComponent<Recorder>();
    Steps(30);
    ASSERT_EQ(log->log, std::vector<std::string>{"CollisionEnter:Floor"});
    // A trigger is not held up by the floor, so gravity and velocity are cleared first to keep the
    // box in place while the pair changes kind.
    rb->SetGravityScale(0);
    rb->SetVelocity({});
    box->SetIsTrigger(true);
    Steps(2);
    EXPECT_EQ(log->log, (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor",
                                                  "TriggerEnter:Floor"}));
}

namespace {
// Counts notices without storing them. A Recorder would not do here, because its growing log of
// strings allocates by itself.
struct Quiet : Component {
    long count = 0;
    void OnTriggerEnter(Collider*) override { ++count; }
    void OnTriggerExit(Collider*) override { ++count; }
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionExit(const Collision&) override { ++count; }
};
}  // namespace

TEST_F(PhysicsTest, SteadyStateStepsAndQueriesAllocateNothing) {
    for (int i = 0; i < 60; ++i) Box("Floor", {static_cast<float>(i) - 30, 0}, {1, 1}, Body::None);
    for (int i = 0; i < 10; ++i)
        Box("Zone", {static_cast<float>(i) * 2 - 10, 1.5f}, {0.8f, 1.5f}, Body::None, true);
    std::vector<Quiet*> counters;
    for (int i = 0; i < 20; ++i) {
        auto* go = Box("Crate", {static_cast<float>(i % 10) - 5, 1.2f + static_cast<float>(i / 10)},
                       {0.5f, 0.5f}, Body::Dynamic);
        counters.push_back(go->AddComponent<Quiet>());
    }
    auto* hero = Box("Hero", {0, 1}, {0.6f, 1}, Body::Kinematic);
    auto* heroRb = hero->GetComponent<Rigidbody>();
    counters.push_back(hero->AddComponent<Quiet>());
    auto run = [&](int from, int to) {
        for (int s = from; s < to; ++s) {
            // The hero sweeps between x = -8 and 8, one full swing taking about 209 steps, so the
            // 400 warm-up steps pass through nearly two. The second run carries on from s = 400,
            // so the hero's path has no jump in it.
            heroRb->MovePosition({8.0f * std::sin(static_cast<float>(s) * 0.03f), 1});
            Steps(1);
            RaycastHit hit;
            Physics::Raycast({-20, 0.8f}, {1, 0}, hit, 40);
            Collider* buf[8];
            Physics::OverlapCircleNonAlloc(hero->transform()->position().XY(), 1.0f, buf, 8);
            Physics::BoxCast({0, 5}, {0.3f, 0.3f}, 0, {0, -1}, hit, 10);
        }
    };
    run(0, 400);  // warm-up: buffers reach their working size
    long before = 0;
    for (auto* c : counters) before += c->count;
    size_t allocations = 0;
    {
        // Only the second run falls within the counter's scope. The result is copied out so that
        // the checks and the summing of notices stay out of the count.
        testing_support::AllocationCounter counter;
        run(400, 800);
        allocations = counter.Count();
    }
    long after = 0;
    for (auto* c : counters) after += c->count;
    EXPECT_GT(after, before);  // notices were flowing
    EXPECT_EQ(allocations, 0u);
}

TEST_F(PhysicsTest, ScalingDownToNothingRemovesTheShapeQuietlyAndBackRestoresIt) {
    int messages = 0;
    // The sink ignores the level, so a log message of whatever severity during the shrinking
    // breaks the final check.
    const int sink = Log::AddSink([&](LogLevel, std::string_view) { ++messages; });
    auto* piece = Box("Piece", {0, 0}, {1, 1}, Body::Kinematic);
    RaycastHit hit;
    // 0.125 is exact in binary, so the scale goes through 1, 0.875 and so on down to exactly 0,
    // with a step at every size.
    for (float s = 1.0f; s >= 0.0f; s -= 0.125f) {
        piece->transform()->SetLocalScale({s, s, s});
        Steps(1);
    }
    piece->transform()->SetLocalScale({0, 0, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({-5, 0}, {1, 0}, hit));
    piece->transform()->SetLocalScale({2, 2, 2});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({-5, 0}, {1, 0}, hit));
    // At scale 2 the unit box has a half width of 1, so the ray from the left meets it at x = -1.
    EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);
    Log::RemoveSink(sink);
    EXPECT_EQ(messages, 0);
}

TEST_F(PhysicsTest, BodiesLeavingInABatchLetTheRestStepAndFreeEveryColliderOnThem) {
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i)
        crates.push_back(Box("Crate" + std::to_string(i), {i * 3.0f, 5}, {1, 1}, Body::Dynamic));
    // A part below the first crate with its own shape, then moved out from under it with no step
    // in between: its shape still hangs on the crate's body when that body goes.
    auto* part = Box("Part", {0, 6}, {0.5f, 0.5f}, Body::None);
    // The part keeps its place in the world, 1 unit above the crate, and the step below attaches
    // its collider to the crate's body.
    part->transform()->SetParent(crates[0]->transform());
    Steps(1);
    auto* partBox = part->GetComponent<BoxCollider>();
    ASSERT_EQ(partBox->attachedRigidbody(), crates[0]->GetComponent<Rigidbody>());
    part->transform()->SetParent(nullptr);
    const float y0 = crates[0]->transform()->position().y;
    // A body below another, gone with its parent.
    auto* child = Box("Child", {9, 7}, {0.5f, 0.5f}, Body::Dynamic);
    child->transform()->SetParent(crates[3]->transform());

    // Six crates and the child; the part has a collider but no body of its own.
    ASSERT_EQ(world->BodyCount(), 7u);
    // Three bodies are disabled and a fourth goes with its object, all before the next step. The
    // child keeps its own body although its parent's is gone.
    for (int i : {0, 3, 4}) crates[static_cast<size_t>(i)]->GetComponent<Rigidbody>()->SetEnabled(false);
    Destroy(crates[5]);
    EXPECT_EQ(partBox->attachedRigidbody(), nullptr);
    EXPECT_TRUE(partBox->IsInWorld());
    EXPECT_EQ(crates[3]->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // 20 steps are 0.4 s, a fall of about 0.8: enough for the checks below, but less than the 1.25
    // gap between the child and the crate under it.
    Steps(20);
    EXPECT_EQ(world->BodyCount(), 3u);  // crates 1 and 2, and the child
    for (int i : {0, 3, 4}) EXPECT_FLOAT_EQ(crates[static_cast<size_t>(i)]->transform()->position().y, y0);
    for (int i : {1, 2}) EXPECT_LT(crates[static_cast<size_t>(i)]->transform()->position().y, y0 - 0.5f);
    EXPECT_LT(child->transform()->position().y, 6.5f);
    // The part started 1 unit above the first crate and fell with it for one step, then stayed put
    // as a static shape.
    EXPECT_FLOAT_EQ(part->transform()->position().y, y0 + 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10}, {0, -1}, hit));
    // The part sits above the first crate, so the ray from above must stop at it, which shows the
    // freed collider can still be hit.
    EXPECT_EQ(hit.collider, partBox);
}
