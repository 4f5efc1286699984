// UI cost per frame: drawing walk, ray cast, and a whole frame with routing and layouts.
// Reports heap allocations per iteration, which must stay at zero in steady state.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawSink.h"
#include "engine/ui/UiRenderer.h"


using namespace engine;

namespace {

// Tallies draws instead of rendering them, so the benchmark measures the walk that emits them.
// Images with no fill and empty texts are left out of the tally.
struct CountingSink : UiDrawSink {
    long images = 0, texts = 0;
    void DrawImage(const UiImageDraw& d) override { images += d.fillAmount > 0; }
    void DrawText(const UiTextDraw& d) override { texts += !d.utf8.empty(); }
};

// Three screens of 8 panels × 8 cells, each cell an image, a label and a button.
struct Scene {
    Runtime runtime;
    InputSystem input;
    Scene() {
        Screen::SetSize(1080, 1920);
        runtime.AddSystem(&input);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        for (int c = 0; c < 3; ++c) {
            auto* canvasGo = GameObject::Create("Canvas" + std::to_string(c));
            canvasGo->AddComponent<Canvas>()->SetSortingOrder(c);
            for (int p = 0; p < 8; ++p) {
                auto* panel = GameObject::Create("Panel", canvasGo->transform());
                auto* prt = panel->AddComponent<RectTransform>();
                prt->sizeDelta = {1000, 220};
                // Panels are stacked at a pitch equal to their height, 220, so they adjoin without
                // overlapping: p = 0 sits at -800 and p = 7 at 740.
                prt->anchoredPosition = {0, -800.0f + 220.0f * static_cast<float>(p)};
                auto* grid = panel->AddComponent<GridLayoutGroup>();
                // Eight cells of 110 need 880 of the panel's 1000 width, before any spacing.
                grid->cellSize = {110, 110};
                for (int k = 0; k < 8; ++k) {
                    auto* cell = GameObject::Create("Cell", panel->transform());
                    cell->AddComponent<RectTransform>();
                    cell->AddComponent<Image>()->sprite = "cell";
                    cell->AddComponent<Button>();
                    auto* label = GameObject::Create("Label", cell->transform());
                    label->AddComponent<RectTransform>()->Stretch();
                    label->AddComponent<Text>()->text = "12";
                }
            }
        }
        // The first frame runs here so that its one-time work stays outside the timed loops.
        runtime.Frame(1.0 / 60);
    }
    // This body runs before any member is destroyed, so input is unregistered while it and the
    // runtime are both alive.
    ~Scene() { runtime.RemoveSystem(&input); }
};

void BM_EmitScreenCanvases(benchmark::State& state) {
    Scene scene;
    CountingSink sink;
    // An untimed walk first keeps whatever only the first call allocates out of the count.
    UiRenderer::EmitScreenCanvases(sink);
    const long before = bench::Allocations();
    for (auto _ : state) UiRenderer::EmitScreenCanvases(sink);
    // kAvgIterations divides the total by the iteration count, so one stray allocation in 1,000
    // iterations shows as 0.001 and not as zero.
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(sink.images);
}
BENCHMARK(BM_EmitScreenCanvases);

void BM_Raycast(benchmark::State& state) {
    Scene scene;
    float x = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Sweeps the ray across the screen in steps of 37, so neighbouring iterations test
        // different points. 999 is not above 1000, so x goes on to 1036 and only then returns to
        // 0.
        x = x > 1000 ? 0 : x + 37;
        benchmark::DoNotOptimize(EventSystem::Raycast({x, 900}));
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast);

void BM_FrameWithPointerAndLayouts(benchmark::State& state) {
    Scene scene;
    // Four complete presses and releases go through before counting, so allocations made only by
    // the first clicks are not charged to the loop.
    for (int i = 0; i < 4; ++i) {
        scene.input.PointerDown({500, 900});
        scene.runtime.Frame(1.0 / 60);
        scene.input.PointerUp({500, 900});
        scene.runtime.Frame(1.0 / 60);
    }
    bool down = false;
    const long before = bench::Allocations();
    // Every frame carries one pointer event, press and release in turn, so a full click takes two
    // iterations. The warm-up ended with a release, hence the first event here is a press.
    for (auto _ : state) {
        down = !down;
        if (down)
            scene.input.PointerDown({500, 900});
        else
            scene.input.PointerUp({500, 900});
        scene.runtime.Frame(1.0 / 60);
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithPointerAndLayouts);

}  // namespace

BENCHMARK_MAIN();
