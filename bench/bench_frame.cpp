// Cost of the frame loop itself, and proof that steady play does not allocate: an empty frame,
// and 1,000 objects each with an Update hook and a running routine that waits on game time.
// Then the software frame of the heaviest level (WEBLINE_BENCH_LEVEL, level43 by default) at half
// and at the full reference size, with the backend's fill planning on and off in the same run, and
// how many screens' worth of pixels the frame asks for and fills (its overdraw).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/support/AllocCounter.h"
#include "bench/support/PlayFromHome.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/player/PlayerController.h"
#include "kit/helpers/GameHelper.h"

namespace fs = std::filesystem;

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

constexpr double DT = 1.0 / 60.0;

std::string LevelFile() {
    if (const char* only = std::getenv("WEBLINE_BENCH_LEVEL"); only && *only) return only;
    return engine::Resources::ContentPath("levels/level43.json");
}

// Arguments: the target's width (height is 16:9 of it; 0: nothing drawn, the simulation alone) and
// how the backend fills: 0 every triangle as given, 1 planned fills, 2 planned fills and the unchanged
// world kept as a picture (the default; 1 is what a frame costs while the camera moves).
void BM_LevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    const fs::path dir = bench::FreshDataDir("bench_frame");
    auto session = bench::NewSession(dir, LevelFile());
    bench::PlayFromHome(*session, 60);
    game::GameController* gc = game::GameController::Instance();
    game::PlayerController* hero = game::PlayerController::Instance();
    if (!gc || !gc->GetGamePlayData().IsPlaying() || !hero) {
        state.SkipWithError("the level did not start");
        return;
    }
    hero->SetMaxHealth(1000000, 1000000);  // every measured frame is one of play
    engine::OffscreenRenderBackend backend(std::max(width, 1), std::max(height, 1));
    backend.planFills = state.range(1) != 0;
    backend.cacheWorld = state.range(1) == 2;
    engine::RenderSystem render(backend);
    engine::RigidbodyPoseProvider poses;
    render.SetPoseProvider(&poses);
    if (width > 0) session->Runtime().AddSystem(&render);
    // Ten seconds of play first, for every thrower's second weapon and working-size buffers; fewer
    // with WEBLINE_BENCH_WARMUP=FRAMES (under a profiler).
    const char* warm = std::getenv("WEBLINE_BENCH_WARMUP");
    const int warmup = warm && *warm ? std::atoi(warm) : 60 * 10;
    for (int i = 0; i < warmup; ++i) session->Frame(DT);
    long frames = 0, allocs = 0;
    double asked = 0, filled = 0, kept = 0;
    const int directBefore = backend.directFills;
    engine::SdlRenderBackend::FillSplit split;
    for (auto _ : state) {
        const long at = bench::Allocations();
        session->Frame(DT);
        allocs += bench::Allocations() - at;
        ++frames;
        asked += backend.lastOverdrawAsked;
        filled += backend.lastOverdrawFilled;
        kept += backend.lastWorldOps ? static_cast<double>(backend.lastWorldOpsKept) / backend.lastWorldOps : 0;
        split.opaqueRects += backend.lastSplit.opaqueRects;
        split.blendedRects += backend.lastSplit.blendedRects;
        split.opaqueTriangles += backend.lastSplit.opaqueTriangles;
        split.blendedTriangles += backend.lastSplit.blendedTriangles;
    }
    if (width > 0) session->Runtime().RemoveSystem(&render);
    const double n = frames ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["overdraw_asked"] = asked / n;
    state.counters["overdraw_filled"] = filled / n;
    state.counters["world_kept"] = kept / n;  // share of the world's fills taken from the kept picture
    // Fills (rectangles, triangle runs) done straight into the target instead of through SDL.
    state.counters["direct_fills"] = static_cast<double>(backend.directFills - directBefore) / n;
    state.counters["opaque_rects"] = split.opaqueRects / n;
    state.counters["blended_rects"] = split.blendedRects / n;
    state.counters["opaque_tris"] = split.opaqueTriangles / n;
    state.counters["blended_tris"] = split.blendedTriangles / n;
    state.SetLabel(fs::path(LevelFile()).filename().string() +
                   (width == 0              ? " simulation"
                    : state.range(1) == 2 ? " planned, world kept"
                    : state.range(1) == 1 ? " planned"
                                          : " as given"));
    session.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_ThousandObjectsWithRoutines);
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"width", "planned"})
    ->Args({0, 0})
    ->Args({540, 0})
    ->Args({540, 1})
    ->Args({540, 2})
    ->Args({1080, 0})
    ->Args({1080, 1})
    ->Args({1080, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
