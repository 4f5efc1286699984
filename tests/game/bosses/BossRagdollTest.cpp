/*
 * Kills template-built bosses with one blow and checks that the ragdoll stays in one piece. The
 * test records the distance between each hinged bone and its parent before the blow, switches the
 * ragdoll on through lethal damage, drives the hero's body through it and measures the same
 * distances a second later. The pose is recorded after the model is turned, so both facings are
 * compared with their own rest lengths.
 */
#include "BossFixture.h"
#include "engine/core/Resources.h"
#include "engine/physics/HingeJoint.h"
#include "game/gameplay/common/RagdollController.h"
#include "game/prefabs/bosses/BossTemplates.h"

using namespace bosses_test;
using engine::Vec3;

namespace {

// Each boss as its template builds it, facing either way: the ragdoll has to hold together under
// the death blow whichever way the model is turned.
struct RagdollCase {
    const char* boss;
    // When false, the model keeps the rotation its template gave it.
    bool facingLeft;
};

class BossRagdollTest : public BossTest, public testing::WithParamInterface<RagdollCase> {};

TEST_P(BossRagdollTest, ALethalHitDropsTheBossAsOneJoinedFigure) {
    game::BossTemplates::Register();
    Wall({0, -0.5f}, {40, 1});
    BuildHero({-3, 1, 0});
    engine::GameObject* go = engine::Resources::Instantiate(GetParam().boss, Vec3{0, 0, 0}, {});
    ASSERT_NE(go, nullptr);
    auto* b = go->GetComponent<game::MiniBossFight>();
    // Turned before the frames below run and before the rest lengths are taken; turning it later
    // would make those lengths stale.
    if (GetParam().facingLeft) b->model->transform()->SetLocalEulerAngles(b->rotationLeft);
    Frames(2);
    game::RagdollController* ragdoll = b->ragdollController.Get();
    ASSERT_NE(ragdoll, nullptr) << "a boss falls as a ragdoll like every enemy";
    ASSERT_GE(ragdoll->ragdollRigidbodies.size(), 4u);
    EXPECT_FALSE(ragdoll->IsActive());

    struct Link {
        engine::Transform* bone;
        engine::Transform* parent;
        float rest;
    };
    std::vector<Link> links;
    for (const auto& ref : ragdoll->ragdollRigidbodies) {
        const auto* hinge = ref->GetComponent<engine::HingeJoint>();
        // A body without a hinge is a free root. The size check after the loop allows exactly one.
        if (!hinge) continue;
        engine::Transform* bone = ref->transform();
        engine::Transform* parent = hinge->connectedBody->transform();
        links.push_back({bone, parent, (bone->position() - parent->position()).XY().Magnitude()});
    }
    ASSERT_EQ(links.size(), ragdoll->ragdollRigidbodies.size() - 1)
        << "one free root, every other bone hinged";

    // The flying hero strikes from the left and flies on through the body.
    const Vec3 at = b->rootBone->transform()->position() + Vec3{-0.3f, 1.2f, 0};
    PlaceHero(at);
    heroState->move = true;
    // Damage equal to the full health kills in one call, so no hit reaction comes between the blow
    // and the ragdoll.
    b->healthController->TakeDamage(at, Vec3{0.98f, 0.17f, 0}, b->healthController->maxHealth, "Player");
    ASSERT_TRUE(b->isDied);
    EXPECT_TRUE(ragdoll->IsActive());
    auto* heroBody = hero->GetComponent<engine::Rigidbody>();
    // A kinematic body is not slowed by what it hits, so the hero sweeps through the bones at a
    // steady speed, along nearly the same slope as the blow (7/40 against 0.17/0.98).
    heroBody->SetIsKinematic(true);
    heroBody->SetConstraints(engine::RigidbodyConstraints::None);
    heroBody->SetVelocity({40, 7});

    Seconds(1);
    for (const Link& l : links) {
        const float d = (l.bone->position() - l.parent->position()).XY().Magnitude();
        // Only stretching fails: a link with a rest length of 0.5 may reach 0.6, and bones may
        // fold closer together.
        EXPECT_LE(d, l.rest + 0.1f) << l.bone->gameObject()->name << " came off "
                                    << l.parent->gameObject()->name;
    }
    const float x = b->rootBone->transform()->position().x;
    EXPECT_GT(ragdoll->ragdollRigidbodies[0]->transform()->position().x, x) << "the blow pushes it along";
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossRagdollTest,
                         testing::Values(RagdollCase{game::BossTemplates::GOBLIN, false},
                                         RagdollCase{game::BossTemplates::VENOM, false},
                                         RagdollCase{game::BossTemplates::VENOM, true},
                                         RagdollCase{game::BossTemplates::DOCTER, true}));

}  // namespace
