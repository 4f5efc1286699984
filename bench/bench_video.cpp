#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/render/OffscreenRenderBackend.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

constexpr double FRAME_BUDGET_S = 1.0 / 60.0;

// The shipped promo video at the ad's size into an offscreen texture. Each iteration moves the
// clock one video frame on and waits for it to be up: the time is the worker's decode and scale
// (the pace it can keep) with the main thread's upload; `main_thread` is the upload alone.
void BM_VideoDecodeAndUpload(benchmark::State& state) {
    OffscreenRenderBackend backend(540, 960);
    VideoPlayer player;
    if (!player.Open(WEBLINE_CONTENT_DIR "/promo/sample.webm", 360, 640, true)) {
        state.SkipWithError("no promo video");
        return;
    }
    const double step = 1.0 / player.FrameRate();
    double now = 0, mainThread = 0;
    int frames = 0;
    player.Update(0, &backend);  // starts the clock
    for (auto _ : state) {
        now += step;
        const int before = player.FramesShown();
        while (player.FramesShown() == before && player.state() == VideoPlayer::State::Playing) {
            const auto t0 = std::chrono::steady_clock::now();
            player.Update(now + 1e-3, &backend);  // clear of the frame's stamp (WebM rounds to 1 ms)
            mainThread += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (player.FramesShown() == before) std::this_thread::yield();
        }
        ++frames;
    }
    const double perFrame = mainThread / frames;
    state.counters["main_thread_of_budget"] = perFrame / FRAME_BUDGET_S;
    state.counters["frame_of_budget"] =
        benchmark::Counter(static_cast<double>(frames) * FRAME_BUDGET_S,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_VideoDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
