// The drawing pose's lookup tables grow with the scene: in a room of more parts than they first
// hold, each part still draws with its body, and the tables end up large enough that the parts stop
// pushing each other out (a type search each time, for most of them, made the frame grow faster
// than the room).
#include <vector>

#include "../physics/PhysicsFixture.h"
#include "engine/render/RigidbodyPoseProvider.h"

using namespace engine;
using namespace physics_test;

TEST_F(PhysicsTest, DrawingPoseTablesGrowWithTheRoom) {
    auto* crate = Box("Crate", {0, 2}, {1, 1}, Body::Dynamic);
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetGravityScale(0);
    rb->SetVelocity({10, 0});
    std::vector<GameObject*> parts;
    for (int i = 0; i < 12000; ++i) {
        auto* part = GameObject::Create("Part");
        part->transform()->SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        parts.push_back(part);
    }
    auto* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(crate->transform(), false);
    arm->transform()->SetLocalPosition({0.5f, 0, 0});
    Steps(3);
    RigidbodyPoseProvider poses;
    const size_t first = poses.TableSize();
    for (int frame = 0; frame < 6; ++frame) {
        poses.BeginFrame();
        Vec3 p;
        Quat r;
        for (GameObject* part : parts) {
            poses.DrawnPose(*part->transform(), p, r);
            ASSERT_EQ(p, part->transform()->position());
        }
        poses.DrawnPose(*arm->transform(), p, r);
        EXPECT_FLOAT_EQ(p.x, rb->InterpolatedPosition().x + 0.5f);
    }
    EXPECT_GT(poses.TableSize(), first);
    EXPECT_GE(poses.TableSize(), 2 * parts.size());
}
