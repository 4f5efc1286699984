/*
 * Times whole Runtime frames of one generated level with two render backends, so the results can
 * be compared backend against backend. RenderLevel registers a RenderSystem, has BuildLevel fill
 * the scene with the requested number of blocks, runs untimed frames and then times single ones.
 */
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// A level-sized scene: walls and ledges, a few effects, seen through the game's narrow camera.
void BuildLevel(int blocks) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 5, -65});
    camGo->AddComponent<Camera>()->fieldOfView = 20;
    for (int i = 0; i < blocks; ++i) {
        auto* b = GameObject::Create("Block")->AddComponent<BoxRenderer>();
        // Rows of six, from the bottom up: i = 7 is column 1, row 1, so x = 2 - 5 = -3 and y = 1.5
        // - 8 = -6.5.
        b->transform()->SetPosition(
            {static_cast<float>(i % 6) * 2.0f - 5.0f, static_cast<float>(i / 6) * 1.5f - 8.0f, 0});
        b->size = {1.8f, 0.5f, 2};
    }
    auto* poly = GameObject::Create("Ledge")->AddComponent<PolygonRenderer>();
    poly->SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {-2, 1}});
    for (int i = 0; i < 3; ++i) {
        auto* fx = GameObject::Create("Fx")->AddComponent<ParticleSystem>(128);
        fx->rateOverTime = 100;
        fx->startLifetime = {1, 1};
    }
}

template <typename Backend>
void RenderLevel(benchmark::State& state) {
    Runtime rt;
    Backend backend(540, 960);
    RenderSystem system(backend);
    rt.AddSystem(&system);
    BuildLevel(static_cast<int>(state.range(0)));
    // Sixty frames make one simulated second, a full particle lifetime, so the particle count has
    // levelled off before timing starts.
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);
    for (auto _ : state) rt.Frame(1.0 / 60.0);
    state.counters["primitives"] = system.lastPrimitiveCount;
    // The system is destroyed before rt, so it is unregistered while both still exist.
    rt.RemoveSystem(&system);
}

void BM_FrameNullBackend(benchmark::State& s) {
    RenderLevel<NullRenderBackend>(s);
}
void BM_FrameOffscreenSoftware(benchmark::State& s) {
    RenderLevel<OffscreenRenderBackend>(s);
}

BENCHMARK(BM_FrameNullBackend)->Arg(60)->Arg(300);
BENCHMARK(BM_FrameOffscreenSoftware)->Arg(60)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
