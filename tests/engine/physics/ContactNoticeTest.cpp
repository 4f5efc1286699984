/*
 * Checks which Enter and Exit notices go out when objects meet, part, are switched off or are
 * destroyed. The tests build small scenes, move things by MovePosition, by a transform or by
 * gravity, run fixed steps and then read what the Recorder components wrote. A log line joins the
 * notice and the other object's name, as in TriggerEnter:Zone. Where a whole log is compared, a
 * repeated or stray notice fails as surely as a lost one. A Recorder has to be attached before the
 * steps whose notices it should hear.
 */
#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

TEST_F(PhysicsTest, KinematicBodyEnteringAndLeavingStaticTriggerReportsBoth) {
    auto* zone = Box("Zone", {0, 0}, {1, 1}, Body::None, true);
    auto* hero = Box("Hero", {-3, 0}, {0.5f, 0.5f}, Body::Kinematic);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* heroLog = hero->AddComponent<Recorder>();
    auto* rb = hero->GetComponent<Rigidbody>();
    // 0.25 is exact in binary, so the loop makes 25 moves and ends on x = 3 itself. With half
    // widths of 0.25 and 0.5 the boxes overlap from x = -0.75 to 0.75, which lasts several steps,
    // yet the logs must hold a single Enter and Exit.
    for (float x = -3; x <= 3.0f; x += 0.25f) {
        rb->MovePosition({x, 0});
        Steps(1);
    }
    EXPECT_EQ(heroLog->log, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"TriggerEnter:Hero", "TriggerExit:Hero"}));
    EXPECT_NEAR(hero->transform()->position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicTriggerMovedByTransformMeetsStaticCollider) {
    Box("Wall", {0, 0}, {1, 1}, Body::None);
    auto* probe = Box("Probe", {-3, 0}, {0.5f, 0.5f}, Body::Kinematic, true);
    auto* log = probe->AddComponent<Recorder>();
    Steps(1);
    // The transform is written directly and the next step takes the placement over. The depth of 4
    // plays no part in the overlap: the wall at z = 0 is still met.
    probe->transform()->SetPosition({0, 0, 4});
    Steps(1);
    EXPECT_EQ(log->log, std::vector<std::string>{"TriggerEnter:Wall"});
    EXPECT_FLOAT_EQ(probe->transform()->position().z, 4.0f);  // physics leaves depth alone
}

TEST_F(PhysicsTest, DynamicBodyLandingOnKinematicReportsToBothWithContacts) {
    auto* platform = Box("Platform", {0, 0}, {4, 0.5f}, Body::Kinematic);
    // With half heights of 0.25 each the crate comes to rest at y = 0.5, a fall of 1 m. That takes
    // about 0.45 s, or some 23 steps, so the 60 steps cover the landing and a while at rest.
    auto* crate = Box("Crate", {0, 1.5f}, {0.5f, 0.5f}, Body::Dynamic);
    auto* platformLog = platform->AddComponent<Recorder>();
    auto* crateLog = crate->AddComponent<Recorder>();
    Steps(60);
    // A count of one also shows that lying on the platform does not repeat the Enter.
    ASSERT_EQ(crateLog->Count("CollisionEnter:Platform"), 1);
    ASSERT_EQ(platformLog->Count("CollisionEnter:Crate"), 1);
    const Collision& c = crateLog->last;
    // The two fields look in opposite directions: in the crate's notice, rigidbody is the
    // platform's body while otherCollider is the crate's own collider.
    EXPECT_EQ(c.rigidbody, platform->GetComponent<Rigidbody>());
    EXPECT_EQ(c.otherCollider, crate->GetComponent<Collider>());
    ASSERT_GE(c.contactCount, 1);
    // Normals point at the receiver: up for the crate, down for the platform.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(platformLog->last.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.25f, 0.05f);
    // The crate was falling at the moment of impact: the platform rises relative to it.
    EXPECT_GT(c.relativeVelocity.y, 1.0f);
    // The velocity is the other object's minus the receiver's: a crate falling at about 4 m/s
    // gives +4 in its own notice and -4 in the platform's.
    EXPECT_LT(platformLog->last.relativeVelocity.y, -1.0f);
}

TEST_F(PhysicsTest, KinematicTouchingStaticReportsNothing) {
    auto* wall = Box("Wall", {0, 0}, {1, 1}, Body::None);
    auto* hero = Box("Hero", {-3, 0}, {0.5f, 0.5f}, Body::Kinematic);
    auto* other = Box("Other", {0, 3}, {1, 1}, Body::Kinematic);
    auto* wallLog = wall->AddComponent<Recorder>();
    auto* heroLog = hero->AddComponent<Recorder>();
    auto* otherLog = other->AddComponent<Recorder>();
    // At i = 15 both kinematic boxes are centred on the origin, inside the wall and inside each
    // other, so the empty logs cover kinematic against static and kinematic against kinematic at
    // once.
    for (int i = 0; i < 20; ++i) {
        hero->GetComponent<Rigidbody>()->MovePosition({-3.0f + 0.2f * static_cast<float>(i), 0});
        other->GetComponent<Rigidbody>()->MovePosition({0, 3.0f - 0.2f * static_cast<float>(i)});
        Steps(1);
    }
    EXPECT_TRUE(wallLog->log.empty());
    EXPECT_TRUE(heroLog->log.empty());
    EXPECT_TRUE(otherLog->log.empty());
}

TEST_F(PhysicsTest, StaticTriggerAndStaticColliderReportNothing) {
    auto* zone = Box("Zone", {0, 0}, {2, 2}, Body::None, true);
    Box("Rock", {0, 0}, {1, 1}, Body::None);
    auto* log = zone->AddComponent<Recorder>();
    // The rock lies inside the zone from the start, but neither has a Rigidbody, so the pair is
    // not reported in any of these steps.
    Steps(5);
    EXPECT_TRUE(log->log.empty());
}

namespace {
// Changes the world from inside a collision notice: it counts the hit, destroys the object that
// hit, and adds a collider at (5, 5), clear of the ground and the balls so that it causes no hits
// of its own.
struct DestroyOther : Component {
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        Destroy(c.gameObject);
        // Creating and moving in a handler is fine too.
        auto* spark = GameObject::Create("Spark");
        spark->transform()->SetPosition({5, 5});
        spark->AddComponent<CircleCollider>();
    }
};
}  // namespace

TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectIsSafe) {
    auto* ground = Box("Ground", {0, 0}, {10, 1}, Body::None);
    auto* killer = ground->AddComponent<DestroyOther>();
    // Ref rather than a raw pointer, because the balls die during the steps: a Ref to a destroyed
    // object tests false, which the loop below relies on.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 3; ++i) {
        auto* b = Box("Ball" + std::to_string(i), {static_cast<float>(i) * 2 - 2, 1.0f}, {0.5f, 0.5f},
                      Body::Dynamic);
        b->AddComponent<Recorder>();
        balls.emplace_back(b);
    }
    Steps(60);
    EXPECT_EQ(killer->hits, 3);
    for (auto& b : balls) EXPECT_FALSE(b);
    // The destroyed balls never got their own Enter (dropped), and nothing is left touching.
    EXPECT_EQ(world->contacts().TouchingCount(), 0u);
}

TEST_F(PhysicsTest, DisablingOrDestroyingATouchingColliderSendsExit) {
    auto* zone = Box("Zone", {0, 0}, {2, 2}, Body::None, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* a = Box("A", {0, 0}, {0.5f, 0.5f}, Body::Kinematic);
    auto* b = Box("B", {0.5f, 0}, {0.5f, 0.5f}, Body::Kinematic);
    auto* aLog = a->AddComponent<Recorder>();
    Steps(1);
    // One Enter each for A and B. Those two meet along x = 0.25, but both are kinematic and
    // neither is a trigger, so that adds nothing.
    ASSERT_EQ(zoneLog->log.size(), 2u);

    a->GetComponent<BoxCollider>()->SetEnabled(false);
    // Read with no step in between: disabling a collider sends its Exit within the call.
    EXPECT_EQ(aLog->log, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    Destroy(b);
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:A"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:B"), 1);

    // Back on: entered again.
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    // Entering again takes a step to find the overlap, whereas the Exit from SetActive below is
    // there at once.
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:A"), 2);
    a->SetActive(false);
    EXPECT_EQ(zoneLog->Count("TriggerExit:A"), 2);
}

TEST_F(PhysicsTest, CompoundChildColliderNotifiesItsObjectAndTheBodyObject) {
    auto* zone = Box("Zone", {0, 0}, {1, 1}, Body::None, true);
    // The hero carries the body but has no collider; the only shape is the hand, 1 m to its right,
    // which attaches to the parent's body.
    auto* hero = GameObject::Create("Hero");
    hero->transform()->SetPosition({-3, 0});
    auto* rb = hero->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* hand = GameObject::Create("Hand", hero->transform());
    hand->transform()->SetLocalPosition({1, 0, 0});
    hand->AddComponent<CircleCollider>()->SetRadius(0.2f);
    auto* heroLog = hero->AddComponent<Recorder>();
    auto* handLog = hand->AddComponent<Recorder>();
    auto* zoneLog = zone->AddComponent<Recorder>();
    EXPECT_EQ(hand->GetComponent<Collider>()->attachedRigidbody(), rb);
    rb->MovePosition({-1, 0});  // the hand reaches the zone, the body does not
    Steps(1);
    EXPECT_EQ(heroLog->log, std::vector<std::string>{"TriggerEnter:Zone"});
    EXPECT_EQ(handLog->log, std::vector<std::string>{"TriggerEnter:Zone"});
    // The zone hears of the pair once, under the name of the object that owns the collider, not
    // the one that owns the body.
    EXPECT_EQ(zoneLog->log, std::vector<std::string>{"TriggerEnter:Hand"});
}

TEST_F(PhysicsTest, LayerMatrixFiltersCollisionsAndTriggers) {
    const int piece = LayerMask::Register("Piece");
    const int player = LayerMask::Register("Player");
    ASSERT_GE(piece, LayerMask::FIRST_USER_LAYER);
    Physics::IgnoreLayerCollision(piece, player);
    // Asked with the layers swapped, since an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, piece));

    auto* ground = Box("Ground", {0, 0}, {10, 1}, Body::None);
    ground->layer = player;
    auto* shard = Box("Shard", {0, 2}, {0.5f, 0.5f}, Body::Dynamic);
    shard->layer = piece;
    auto* log = shard->AddComponent<Recorder>();
    Steps(50);
    EXPECT_TRUE(log->log.empty());
    EXPECT_LT(shard->transform()->position().y, -1.0f);  // fell through

    // Moving the object to another layer at run time takes effect at the next step.
    auto* crate = Box("Crate", {3, 2}, {0.5f, 0.5f}, Body::Dynamic);
    crate->layer = piece;
    // Five steps are 0.1 s, a fall of about 6 cm, so the crate is still well above the ground when
    // its layer changes.
    Steps(5);
    crate->layer = 0;
    auto* crateLog = crate->AddComponent<Recorder>();
    Steps(50);
    EXPECT_EQ(crateLog->log, std::vector<std::string>{"CollisionEnter:Ground"});
    // The ground's top at 0.5 plus the crate's half height of 0.25.
    EXPECT_NEAR(crate->transform()->position().y, 0.75f, 0.05f);
}
