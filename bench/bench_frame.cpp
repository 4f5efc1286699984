// Cost of the frame loop itself, and proof that steady play does not allocate: an empty frame,
// and 1,000 objects each with an Update hook and a running routine that waits on game time.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "kit/helpers/GameHelper.h"

namespace {

struct Ticker : engine::Component {
    int updates = 0;
    int wakes = 0;
    void Update() override { ++updates; }
    engine::Routine Loop() {
        while (true) {
            co_await kit::GameHelper::WaitForSeconds(0.05f);
            ++wakes;
        }
    }
};

void RunFrames(benchmark::State& state, int objects) {
    engine::Runtime runtime;
    for (int i = 0; i < objects; ++i) {
        auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
        t->StartCoroutine(t->Loop());
    }
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0 / 60.0);  // warm up pools and caches
    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        runtime.Frame(1.0 / 60.0);
        ++frames;
    }
    const long allocs = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    if (allocs != 0) state.SkipWithError("steady-state frames allocated");
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_ThousandObjectsWithRoutines(benchmark::State& state) { RunFrames(state, 1000); }

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_ThousandObjectsWithRoutines);
BENCHMARK_MAIN();
