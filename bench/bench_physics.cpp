// Stepping a level-sized world through the engine (transform sync, contact and trigger tracking,
// notices) against stepping the same Box2D world directly. Prints the ratio at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/support/PhysicsRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace bench::physics_room;

// The physics system's fixed step as the frame loop runs it: sync in, Box2D step, sync out,
// contact tracking and notices.
void BM_EnginePhysicsStep(benchmark::State& state) {
    engine::Runtime runtime;
    engine::PhysicsWorld* world = engine::Physics::Install(runtime);
    long notices = 0;
    engine::Rigidbody* hero = BuildEngineLevel(notices);
    runtime.Frame(0.0);  // Start() and friends
    long step = 0;
    for (auto _ : state) {
        hero->MovePosition({HeroX(++step), 1.0f});
        world->OnFixedStep(DT);
    }
    state.counters["notices"] = static_cast<double>(notices);
}

// A whole engine frame with one fixed step: the above plus the frame loop's own passes over
// every component (FixedUpdate, Update, LateUpdate), routines and the rest.
void BM_EngineFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Physics::Install(runtime);
    long notices = 0;
    engine::Rigidbody* hero = BuildEngineLevel(notices);
    long step = 0;
    for (auto _ : state) {
        hero->MovePosition({HeroX(++step), 1.0f});
        runtime.Frame(DT);
    }
}

void BM_RawBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, -9.81f));
    b2Body* hero = BuildRawLevel(world);
    long step = 0;
    for (auto _ : state) StepRaw(world, hero, ++step);
}

BENCHMARK(BM_EnginePhysicsStep)->MinTime(1.0);
BENCHMARK(BM_EngineFrame)->MinTime(1.0);
BENCHMARK(BM_RawBox2DStep)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double physicsTime = 0, frameTime = 0, rawTime = 0;
    for (const auto& [name, t] : reporter.times) {
        if (name.rfind("BM_EnginePhysicsStep", 0) == 0) physicsTime = t;
        if (name.rfind("BM_EngineFrame", 0) == 0) frameTime = t;
        if (name.rfind("BM_RawBox2DStep", 0) == 0) rawTime = t;
    }
    if (physicsTime > 0 && rawTime > 0)
        std::printf("engine physics step / raw Box2D step = %.3f (target <= 1.1)\n", physicsTime / rawTime);
    if (frameTime > 0 && rawTime > 0)
        std::printf("engine frame with one step / raw Box2D step = %.3f\n", frameTime / rawTime);
    benchmark::Shutdown();
    return 0;
}
