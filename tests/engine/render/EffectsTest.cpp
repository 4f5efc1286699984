/*
 * Steps particle systems and trails through set amounts of time and checks their counts, motion
 * and random choices, then draws a line and a particle and reads pixels back. Most particle tests
 * take a quiet system from the fixture, set its values, call Play and then move it on by hand with
 * Simulate, so the expected numbers follow from the step sizes. The trail and drawing tests run
 * whole runtime frames instead.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

class EffectsTest : public ::testing::Test {
  protected:
    // With playOnAwake off and a rate of 0, particles come only from what a test asks for: a
    // burst, a rate it sets itself, or Emit. The fixed seed makes the random starts repeatable.
    ParticleSystem* MakeParticles(int pool = 64) {
        GameObject* go = GameObject::Create("Fx");
        rt.runtime.BeginBatch();  // authored values go in before Awake, as a template would set them
        auto* ps = go->AddComponent<ParticleSystem>(pool);
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->randomSeed = 7;
        rt.runtime.EndBatch();
        return ps;
    }
    testing_support::TestRuntime rt;
};

TEST_F(EffectsTest, BurstsFireOncePerCycleAndThePoolCapsThem) {
    ParticleSystem* ps = MakeParticles(16);
    ps->looping = true;
    ps->duration = 1.0f;
    ps->startLifetime = {5, 5};
    ps->bursts = {{0.0f, 10}, {0.5f, 3}};
    ps->Play();
    // The clock reads 0.1, 0.6 and 1.1 s after the three steps. The 5 s lifetime keeps every
    // particle alive, so the counts add up: 10, then 10 + 3, then 3 of the next 10 because 16 - 13
    // slots are free.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 13);
    ps->Simulate(0.5f);  // the next cycle's first burst is cut to what the pool holds
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_EQ(ps->maxParticles(), 16);
}

TEST_F(EffectsTest, ParticlesAgeOutAndAStoppedSystemEnds) {
    ParticleSystem* ps = MakeParticles();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 100;  // one particle per 0.01 s
    ps->startLifetime = {0.3f, 0.3f};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.15f);  // duration over: emission stops
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The step is longer than the 0.3 s lifetime, so even a particle born at the end of emission
    // is gone. A system counts as playing until its last particle has died, not just until
    // emission stops.
    ps->Simulate(0.31f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    ps->Simulate(0.05f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, GravityAndStartSpeedMoveParticles) {
    ParticleSystem* ps = MakeParticles();
    ps->shape = ParticleSystem::Shape::Point;
    ps->startSpeed = {2, 2};
    ps->gravityModifier = 1;
    ps->startLifetime = {10, 10};
    ps->transform()->SetPosition({1, 2, 0});
    ps->Play();
    ps->Emit(1);
    // Many small steps keep the integration error low. Updating velocity before position makes the
    // fall 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.003 instead of the exact 4.905, a gap of 0.098
    // that the 0.12 tolerance below allows for.
    for (int i = 0; i < 50; ++i) ps->Simulate(0.02f);
    const auto& p = ps->GetParticle(0);
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    // Up at 2 m/s against gravity for one second (semi-implicit steps).
    EXPECT_NEAR(p.velocity.y, 2 - 9.81f, 1e-3f);
    EXPECT_NEAR(p.position.y, 2 + 2 - 9.81f * 0.5f, 0.12f);
}

TEST_F(EffectsTest, RadiusThicknessKeepsStartsInTheOuterShareOfTheShape) {
    struct Case {
        ParticleSystem::Shape shape;
        float thickness, minRadius;
    };
    // Starts lie between radius * (1 - thickness) and radius: with radius 2, a thickness of 0.25
    // gives 1.5 to 2, and 0 gives the rim alone.
    for (const Case& c : {Case{ParticleSystem::Shape::Circle, 0.0f, 2.0f}, Case{ParticleSystem::Shape::Circle, 0.25f, 1.5f},
                          Case{ParticleSystem::Shape::Sphere, 0.0f, 2.0f}, Case{ParticleSystem::Shape::Circle, 1.0f, 0.0f}}) {
        ParticleSystem* ps = MakeParticles(200);
        ps->shape = c.shape;
        ps->shapeRadius = 2;
        ps->shapeRadiusThickness = c.thickness;
        // Without speed the particles stay where they started, and the emitter is at the origin,
        // so the magnitude of a position is its start radius.
        ps->startSpeed = {0, 0};
        ps->startLifetime = {10, 10};
        ps->Play();
        ps->Emit(200);
        float nearest = 10, farthest = 0;
        for (int i = 0; i < ps->particleCount(); ++i) {
            const float r = ps->GetParticle(i).position.Magnitude();
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
        }
        EXPECT_GE(nearest, c.minRadius - 1e-4f) << c.thickness;
        EXPECT_LE(farthest, 2.0f + 1e-4f) << c.thickness;
        // A minimum radius of 0 holds for any result, so this case also needs a start close to the
        // centre.
        if (c.thickness == 1.0f) {
            EXPECT_LT(nearest, 0.2f);  // the whole disc, as before
        }
        engine::Destroy(ps->gameObject());
    }
}

TEST_F(EffectsTest, SameSeedSameParticles) {
    auto run = [&](uint32_t seed) {
        ParticleSystem* ps = MakeParticles();
        ps->randomSeed = seed;
        // Awake has already run with seed 7 by the time MakeParticles returns, so it is called
        // again once the new seed is set and before anything is emitted.
        ps->Awake();
        ps->startSpeed = {1, 5};
        ps->randomRow = true;
        ps->rowGlyphs = {ParticleSystem::Glyph::Circle, ParticleSystem::Glyph::Star,
                         ParticleSystem::Glyph::Streak};
        ps->Play();
        ps->Emit(8);
        ps->Simulate(0.1f);
        return ps;
    };
    ParticleSystem* a = run(42);
    ParticleSystem* b = run(42);
    // Equal rows would prove little if all particles had the same one, so at least one must differ
    // from the first.
    bool rowsVary = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a->GetParticle(i).position, b->GetParticle(i).position);
        EXPECT_EQ(a->GetParticle(i).row, b->GetParticle(i).row);
        rowsVary |= a->GetParticle(i).row != a->GetParticle(0).row;
    }
    EXPECT_TRUE(rowsVary);
}

TEST_F(EffectsTest, TrailKeepsRecentPointsOnly) {
    GameObject* go = GameObject::Create("Hero");
    auto* trail = go->AddComponent<TrailRenderer>(8);
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 3; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        rt.Frames(1);
    }
    EXPECT_EQ(trail->pointCount(), 3);
    go->transform()->SetPosition({2.2f, 0, 0});  // closer than minVertexDistance: no new point
    rt.Frames(1);
    EXPECT_EQ(trail->pointCount(), 3);
    // These 20 frames last 1 ms each, so the earlier points are still younger than 0.1 s. Without
    // the limit there would be 3 + 20 points; the ring of 8 is what drops the oldest.
    for (int i = 0; i < 20; ++i) {  // fast movement fills the ring and keeps it bounded
        go->transform()->SetPosition({static_cast<float>(10 + i), 0, 0});
        rt.Frames(1, 0.001);
    }
    EXPECT_EQ(trail->pointCount(), 8);
    trail->emitting = false;
    rt.Frames(12);  // 0.2 s: everything older than 0.1 s goes
    EXPECT_EQ(trail->pointCount(), 0);

    trail->SetWidthCurve({{0, 1}, {1, 0}});
    // The width runs linearly between the keys, and past the last key it stays at that key's
    // value.
    EXPECT_FLOAT_EQ(trail->EvaluateWidth(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(trail->EvaluateWidth(2.0f), 0.0f);
}

TEST_F(EffectsTest, LineAndParticlesShowInAFrame) {
    OffscreenRenderBackend be(200, 200);
    RenderSystem system(be);
    rt.runtime.AddSystem(&system);
    GameObject* camGo = GameObject::Create("Cam");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();

    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    Vec3 pts[] = {{-4, -2, 0}, {4, -2, 0}};
    line->SetPositions(pts, 2);
    line->SetWidth(0.3f, 0.3f);
    line->SetColors(Color(1, 1, 1), Color(1, 1, 1));

    ParticleSystem* ps = MakeParticles();
    ps->transform()->SetPosition({0, 3, 0});
    ps->startSpeed = {0, 0};
    ps->startSize = {1, 1};
    ps->startColorMin = ps->startColorMax = Color(0, 1, 0);
    ps->bursts = {{0, 1}};
    ps->Play();
    rt.Frames(1);

    // Screen y grows upwards while pixel rows count down from the top, hence 200 - s.y.
    auto px = [&](Vec3 w) {
        Vec3 s = cam->WorldToScreenPoint(w);
        return be.GetPixel(static_cast<int>(s.x), static_cast<int>(200 - s.y));
    };
    EXPECT_GT(px({0, -2, 0}).r, 200);    // on the rope
    // The rope is 0.3 wide and centred on y -2, so its upper edge is at -1.85 and this point shows
    // the black background.
    EXPECT_LT(px({0, -1.5f, 0}).r, 50);  // beside it
    EXPECT_GT(px({0, 3, 0}).g, 200);     // the particle
    // The render system is a local and the runtime belongs to the fixture, so it must be taken out
    // before it goes out of scope.
    rt.runtime.RemoveSystem(&system);
}

}  // namespace
