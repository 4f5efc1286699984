/*
 * Checks what raycasts, box casts and overlap queries report about small hand-placed scenes, and
 * how layer names map to layer numbers and masks. The physics tests build objects with the
 * fixture, query them and compare the result with distances worked out from the positions and
 * sizes. A transform changed after its collider was added needs SyncTransforms or a step before
 * the next query. The two static query switches are changed in the middle of some tests, so the
 * order of the statements there matters.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PolygonCollider.h"

using namespace engine;
using namespace physics_test;

TEST_F(PhysicsTest, RaycastReportsTheNormalOfEveryFaceOfABox) {
    // A box turned by 30 degrees: each face's normal must come out rotated with it.
    auto* box = Box("Box", {1, 2}, {2, 1}, Body::None);
    box->transform()->SetEulerAngles({0, 0, 30});
    Physics::SyncTransforms();  // queries otherwise see the world as of the last step
    const float a = 30.0f * Mathf::Deg2Rad;
    // The box's own axes after the turn: right is about (0.866, 0.5) and up about (-0.5, 0.866).
    const Vec2 right{std::cos(a), std::sin(a)}, up{-std::sin(a), std::cos(a)};
    struct Face {
        Vec2 normal;
        // Distance from the centre to that face, half of the size {2, 1}: 1.0 along right and 0.5
        // along up.
        float halfDepth;
    };
    const Face faces[] = {{right, 1.0f}, {-right, 1.0f}, {up, 0.5f}, {-up, 0.5f}};
    for (const Face& f : faces) {
        // Each ray starts 5 units out from the centre and runs straight back at it, so it travels
        // 4.0 to a right or left face and 4.5 to a top or bottom one.
        const Vec2 origin = Vec2{1, 2} + f.normal * 5.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, -f.normal, hit, 10.0f));
        EXPECT_NEAR(hit.normal.x, f.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, f.normal.y, 1e-4f);
        EXPECT_NEAR(hit.distance, 5.0f - f.halfDepth, 1e-3f);
        EXPECT_EQ(hit.collider, box->GetComponent<Collider>());
        EXPECT_EQ(hit.transform(), box->transform());
    }
}

// Three unit boxes stand in a row on the x axis with their left faces at 1.5, 3.5 and 5.5. Each
// filter takes the nearest candidate away, so the name of the box that is hit shows which filter
// worked.
TEST_F(PhysicsTest, RaycastHonoursDistanceMaskTriggersAndStartInside) {
    const int enemy = LayerMask::Register("Enemy");
    auto* near = Box("Near", {2, 0}, {1, 1}, Body::None, true);
    auto* mid = Box("Mid", {4, 0}, {1, 1}, Body::None);
    mid->layer = enemy;
    auto* far = Box("Far", {6, 0}, {1, 1}, Body::None);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    // Ignoring triggers removes Near, and the ray goes on to Mid.
    ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, Physics::INFINITY_DISTANCE,
                                 Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), mid);
    // The mask has every bit but Mid's layer, and triggers are ignored too, which leaves only Far.
    ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, ~(1 << enemy), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, hit, 1.4f));
    // The ray ends 0.1 short of Near's face. A miss must also clear the hit, which still held Far
    // from the query before.
    EXPECT_FALSE(hit);

    std::vector<RaycastHit> all;
    ASSERT_EQ(Physics::RaycastAll({0, 0}, {1, 0}, all), 3);
    EXPECT_EQ(all[0].collider->gameObject(), near);
    EXPECT_EQ(all[2].collider->gameObject(), far);
    // With room for two of the three hits, the buffer must hold the two nearest.
    RaycastHit two[2];
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0}, {1, 0}, two, 2), 2);
    EXPECT_EQ(two[1].collider->gameObject(), mid);

    // Starting inside Mid: reported at distance 0 only while the switch is on.
    ASSERT_TRUE(Physics::Raycast({4, 0}, {1, 0}, hit, 10, Physics::DEFAULT_RAYCAST_LAYERS));
    EXPECT_EQ(hit.collider->gameObject(), mid);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    Physics::queriesStartInColliders = false;
    ASSERT_TRUE(Physics::Raycast({4, 0}, {1, 0}, hit, 10, Physics::DEFAULT_RAYCAST_LAYERS));
    // Mid contains the origin and is skipped as a whole, so the next face is Far's at 5.5.
    EXPECT_EQ(hit.collider->gameObject(), far);
    // This call names no trigger mode, so the global switch decides and Near is passed over. The
    // start-inside switch is still off but has no effect here, as the origin lies outside all
    // three boxes.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), mid);
}

TEST_F(PhysicsTest, RaycastFromInsideACapsuleCapIgnoresItsOtherPartsWhenStartingInsideIsOff) {
    auto* go = GameObject::Create("Capsule");
    go->AddComponent<CapsuleCollider>();  // radius 0.5, height 2: straight part y in [-0.5, 0.5]
    Box("Floor", {0, -3}, {4, 1}, Body::None);
    // Inside the top cap, above the straight part, looking down at it.
    Physics::queriesStartInColliders = false;
    RaycastHit hit;
    // The start is 0.2 above the top cap's centre at y = 0.5. On its way down the ray enters the
    // straight part and then the bottom cap from outside, and neither may count as a hit on the
    // capsule. The floor's top at y = -2.5 is the first valid one.
    ASSERT_TRUE(Physics::Raycast({0, 0.7f}, {0, -1}, hit));
    EXPECT_EQ(hit.collider->name(), "Floor");
    Physics::queriesStartInColliders = true;
    ASSERT_TRUE(Physics::Raycast({0, 0.7f}, {0, -1}, hit));
    EXPECT_EQ(hit.collider->name(), "Capsule");
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    // From outside, the round cap is what is hit.
    ASSERT_TRUE(Physics::Raycast({0, 5}, {0, -1}, hit));
    // The cap's centre at 0.5 plus its radius of 0.5 puts the top at 1.0.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    std::vector<RaycastHit> all;
    EXPECT_EQ(Physics::RaycastAll({0, 5}, {0, -1}, all), 2);  // one hit per collider
}

TEST_F(PhysicsTest, BoxCastStopsAtTheWall) {
    Box("Wall", {5, 0}, {1, 4}, Body::None);  // face at x = 4.5
    Box("Behind", {-5, 0}, {1, 4}, Body::None);
    struct Case {
        Vec2 centre, half;
        float angle;
        float expected;
    };
    // The expected travel is the wall face at 4.5 minus the centre's x and the box's reach along
    // x. That gives 4.5 - 0 - 0.5 = 4.0 and 4.5 - 1 - 0.25 = 3.25. Turned by 45 degrees the box
    // leads with a corner, which reaches half the diagonal, about 0.707.
    const Case cases[] = {
        {{0, 0}, {0.5f, 0.5f}, 0, 4.0f},
        {{1, 1}, {0.25f, 0.5f}, 0, 3.25f},
        {{0, 0}, {0.5f, 0.5f}, 45, 4.5f - std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::BoxCast(c.centre, c.half, c.angle, {1, 0}, hit, 20));
        EXPECT_EQ(hit.collider->name(), "Wall");
        EXPECT_NEAR(hit.distance, c.expected, 0.02f) << c.angle;
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    }
    RaycastHit hit;
    // The gap to the wall is 4.0, so a cast of 3.5 falls short.
    EXPECT_FALSE(Physics::BoxCast({0, 0}, {0.5f, 0.5f}, 0, {1, 0}, hit, 3.5f));
    // The box's lower edge runs at y = 2.5 and the wall ends at y = 2.
    EXPECT_FALSE(Physics::BoxCast({0, 3}, {0.5f, 0.5f}, 0, {1, 0}, hit, 20));  // passes above
    // Starting in the wall.
    ASSERT_TRUE(Physics::BoxCast({4.5f, 0}, {0.5f, 0.5f}, 0, {-1, 0}, hit, 20));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    Physics::queriesStartInColliders = false;
    ASSERT_TRUE(Physics::BoxCast({4.5f, 0}, {0.5f, 0.5f}, 0, {-1, 0}, hit, 20));
    // With the wall skipped, the cast to the left carries on to the face of Behind at x = -4.5.
    EXPECT_EQ(hit.collider->name(), "Behind");
}

// Four boxes sit one unit from the origin, each with its nearest face at 0.75, and Far is well out
// of reach. The return value is the number of colliders written to the buffer.
TEST_F(PhysicsTest, OverlapQueriesHonourMasksAndTriggersIntoTheCallersBuffer) {
    const int enemy = LayerMask::Register("Enemy");
    const int player = LayerMask::Register("Player");
    auto* e1 = Box("E1", {1, 0}, {0.5f, 0.5f}, Body::Kinematic);
    e1->layer = enemy;
    auto* e2 = Box("E2", {-1, 0}, {0.5f, 0.5f}, Body::None);
    e2->layer = enemy;
    auto* p = Box("P", {0, 1}, {0.5f, 0.5f}, Body::Dynamic);
    p->layer = player;
    Box("Zone", {0, -1}, {0.5f, 0.5f}, Body::None, true);
    Box("Far", {10, 0}, {0.5f, 0.5f}, Body::None);

    Collider* buf[8] = {};
    EXPECT_EQ(Physics::OverlapCircleNonAlloc({0, 0}, 1.2f, buf, 8, LayerMask::GetMask("Enemy")), 2);
    EXPECT_EQ(buf[0]->gameObject(), e1);  // creation order
    EXPECT_EQ(buf[1]->gameObject(), e2);
    // Two enemies match, but the count stops at the buffer's size.
    EXPECT_EQ(Physics::OverlapCircleNonAlloc({0, 0}, 1.2f, buf, 1, LayerMask::GetMask("Enemy")), 1);
    // The sphere's z of 7 plays no part: the query works in the xy plane and still finds P.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 7}, 1.2f, buf, 8, LayerMask::GetMask("Player")), 1);
    EXPECT_EQ(buf[0]->gameObject(), p);
    // No mask is given, so E1, E2, P and the trigger Zone all count; ignoring triggers in the next
    // call drops Zone.
    EXPECT_EQ(Physics::OverlapCircleNonAlloc({0, 0}, 1.2f, buf, 8), 4);
    EXPECT_EQ(Physics::OverlapCircleNonAlloc({0, 0}, 1.2f, buf, 8, Physics::ALL_LAYERS,
                                             QueryTriggerInteraction::Ignore),
              3);
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 0.2f), nullptr);
    // A thin box along x reaches both enemies but not the player above or the zone below.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0}, {1.5f, 0.1f}, 0, buf, 8), 2);
    // Turned upright it reaches the player and the zone instead.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0}, {1.5f, 0.1f}, 90, buf, 8), 2);
    // P was created before Zone, so it comes first.
    EXPECT_EQ(buf[0]->gameObject(), p);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0}, {1.5f, 0.1f}, 90, buf, 8, ~(1 << player)), 1);
}

TEST_F(PhysicsTest, ShapesFollowScaleRollAndMirroringButNotYaw) {
    auto* go = GameObject::Create("Body");
    go->transform()->SetPosition({0, 0, 3});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    RaycastHit hit;
    // Offset 1 and half width 1 make the box span x from 0 to 2, and the ray from the right meets
    // the far end. The object's z of 3 does not keep it out of the query.
    ASSERT_TRUE(Physics::Raycast({10, 0}, {-1, 0}, hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
    go->transform()->SetLocalScale({-2, 1, 1});  // mirrored and doubled: spans x in [-4, 0]
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({-10, 0}, {1, 0}, hit));
    // The offset becomes 1 * -2 = -2 and the half width 1 * 2 = 2, so the left edge lies at -4.
    EXPECT_NEAR(hit.point.x, -4.0f, 1e-3f);
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetEulerAngles({0, 90, 0});  // yaw: the footprint stays
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({10, 0}, {-1, 0}, hit));
    // A true projection of a box yawed by 90 degrees would have no width along x; the edge has to
    // stay at 2.
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);

    auto* poly = GameObject::Create("L");
    poly->transform()->SetPosition({0, 10});
    // An L outline (concave, split into triangles): the notch is empty.
    poly->AddComponent<PolygonCollider>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Physics::OverlapCircle({0.5f, 11.5f}, 0.1f)->gameObject(), poly);
    EXPECT_EQ(Physics::OverlapCircle({1.5f, 10.5f}, 0.1f)->gameObject(), poly);
    // In the outline's own coordinates this is (1.5, 1.5), half a unit from the nearest edges, so
    // a circle of 0.1 touches nothing. The two points before it lie in the upright arm and in the
    // foot. A convex hull would wrongly cover part of the notch.
    EXPECT_EQ(Physics::OverlapCircle({1.5f, 11.5f}, 0.1f), nullptr);
}

// Runs without the fixture, so it resets the engine itself: first to start with an empty set of
// user layers, and at the end to drop the names it registered.
TEST(LayerMaskTable, NamesMasksAndRegistration) {
    engine::ResetEngineState();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::NameToLayer("Piece"), -1);
    const int piece = LayerMask::Register("Piece");
    const int enemy = LayerMask::Register("Enemy");
    EXPECT_EQ(piece, LayerMask::FIRST_USER_LAYER);
    EXPECT_EQ(enemy, piece + 1);
    // Registering a known name again returns its existing layer and uses up no new one.
    EXPECT_EQ(LayerMask::Register("Piece"), piece);
    EXPECT_EQ(LayerMask::Register("Boss", 31), 31);
    // A mask is an int with one bit per layer, so 31 is the highest layer and 32 is refused.
    EXPECT_EQ(LayerMask::Register("Nope", 32), -1);
    EXPECT_EQ(LayerMask::Register(""), -1);
    // An unknown name adds no bit, although NameToLayer gives -1 for it.
    EXPECT_EQ(LayerMask::GetMask("Piece", "Enemy", "Unknown"), (1 << piece) | (1 << enemy));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    engine::ResetEngineState();
}
