// Tween pass cost and proof that steady play does not allocate: global operator new is replaced
// to count allocations, and a benchmark fails if any frame after warm-up allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

#include "bench/support/AllocCounter.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A Runtime with n objects and n floats for tweens to drive. values is sized once in the
// constructor and never resized, so pointers to its elements stay valid as long as the World
// lives.
struct World {
    Runtime runtime;
    std::vector<GameObject*> objects;
    std::vector<float> values;

    explicit World(int n) {
        Tweens::SetCapacity(200, 100);
        objects.reserve(static_cast<size_t>(n));
        values.assign(static_cast<size_t>(n), 0.0f);
        for (int i = 0; i < n; ++i) objects.push_back(GameObject::Create("o"));
    }
};

// Allocations in the timed loop are the difference between two counter readings, and a single one
// fails the benchmark. setupStart must be read before the World is built, so that setup_allocs
// covers construction, tween creation and warm-up.
void Measure(benchmark::State& state, World& w, int warmup, long setupStart) {
    for (int i = 0; i < warmup; ++i) w.runtime.Frame(FRAME);
    // Non-zero: shows the counting hook sees the set-up's allocations.
    state.counters["setup_allocs"] = static_cast<double>(bench::Allocations() - setupStart);
    long frames = 0;
    // Read after setup_allocs is stored, because inserting into the counters map allocates and
    // would be charged to the frames.
    const long before = bench::Allocations();
    for (auto _ : state) {
        w.runtime.Frame(FRAME);
        ++frames;
    }
    // Read before the counters below are added, for the same reason.
    const long allocs = bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["tweens"] = Tweens::ActiveCount();
    if (allocs != 0) state.SkipWithError("heap allocation during steady tween play");
}

// Long-running tweens of every common kind on 200 objects.
void BM_RunningTweens(benchmark::State& state) {
    const long setupStart = bench::Allocations();
    World w(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < w.objects.size(); ++i) {
        Transform* t = w.objects[i]->transform();
        // The index modulo five spreads the kinds evenly: 200 objects give 40 tweens of each.
        switch (i % 5) {
            case 0:
                Tweens::Move(t, {5, 3, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 2.0f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
                break;
            case 2:
                Tweens::LocalRotate(t, {0, 270, 0}, 0.5f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutExpo);
                break;
            case 3:
                Tweens::Jump(t, {4, 0, 0}, 2, 1, 0.8f).SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
                break;
            default: {
                float* v = &w.values[i];
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetUpdate(true);
            }
        }
    }
    Measure(state, w, 30, setupStart);
}
BENCHMARK(BM_RunningTweens)->Arg(200);

// Steady churn: short tweens and sequences that re-create themselves when they complete.
struct Churn {
    World* w;
    // The completion callback calls Tween again with the same index, so creation and completion
    // keep recurring in the timed frames. Durations differ to spread completions over frames: i =
    // 9 gives 9 % 7 = 2, so 0.12 s, and being odd it scales to 0.
    void Tween(size_t i) {
        Transform* t = w->objects[i]->transform();
        Tweens::Scale(t, (i & 1) ? 0.0f : 1.0f, 0.1f + 0.01f * static_cast<float>(i % 7))
            .SetEase(Ease::InBack)
            .OnComplete([this, i] { Tween(i); });
    }
    // Rebuilds the whole sequence on completion, so its inner tweens and callbacks are created
    // anew each round too.
    void Seq(size_t i) {
        Transform* t = w->objects[i]->transform();
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::MoveX(t, static_cast<float>(i % 3), 0.1f))
            .AppendInterval(0.05f)
            .Join(Tweens::MoveY(t, 1.0f, 0.1f))
            .AppendCallback([] {});
        s.OnComplete([this, i] { Seq(i); });
    }
};

void BM_RecyclingTweens(benchmark::State& state) {
    const long setupStart = bench::Allocations();
    World w(200);
    // The callbacks capture the address of churn, so it must stay in place until the last frame
    // has run.
    Churn churn{&w};
    // Objects 0 to 149 get scale tweens and 150 to 199 get sequences, so none is driven by both.
    for (size_t i = 0; i < 150; ++i) churn.Tween(i);
    for (size_t i = 150; i < 200; ++i) churn.Seq(i);
    // 120 frames are two seconds, while the longest scale tween lasts 0.16 s, so each has been
    // re-created several times before counting starts.
    Measure(state, w, 120, setupStart);
}
BENCHMARK(BM_RecyclingTweens);

}  // namespace

BENCHMARK_MAIN();
