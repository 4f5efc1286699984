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

namespace {
std::atomic<long> g_allocs{0};
}

// The replacements below pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;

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

void Measure(benchmark::State& state, World& w, int warmup, long setupStart) {
    for (int i = 0; i < warmup; ++i) w.runtime.Frame(FRAME);
    // Non-zero: shows the counting hook sees the set-up's allocations.
    state.counters["setup_allocs"] = static_cast<double>(g_allocs.load() - setupStart);
    long frames = 0;
    const long before = g_allocs.load();
    for (auto _ : state) {
        w.runtime.Frame(FRAME);
        ++frames;
    }
    const long allocs = g_allocs.load() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["tweens"] = Tweens::ActiveCount();
    if (allocs != 0) state.SkipWithError("heap allocation during steady tween play");
}

// Long-running tweens of every common kind on 200 objects.
void BM_RunningTweens(benchmark::State& state) {
    const long setupStart = g_allocs.load();
    World w(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < w.objects.size(); ++i) {
        Transform* t = w.objects[i]->transform();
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
    void Tween(size_t i) {
        Transform* t = w->objects[i]->transform();
        Tweens::Scale(t, (i & 1) ? 0.0f : 1.0f, 0.1f + 0.01f * static_cast<float>(i % 7))
            .SetEase(Ease::InBack)
            .OnComplete([this, i] { Tween(i); });
    }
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
    const long setupStart = g_allocs.load();
    World w(200);
    Churn churn{&w};
    for (size_t i = 0; i < 150; ++i) churn.Tween(i);
    for (size_t i = 150; i < 200; ++i) churn.Seq(i);
    Measure(state, w, 120, setupStart);
}
BENCHMARK(BM_RecyclingTweens);

}  // namespace

BENCHMARK_MAIN();
