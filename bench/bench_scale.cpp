// Cost against size: generated rooms with 50, 200 and 1,000 standing sword enemies on shelves,
// played by the real game (loading, home, the play button). Reports the steady frame, with and
// without drawing through the null backend, per object in the world: a flat figure across the
// sizes means the frame grows linearly. Also the time from the tap to the first steady frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "bench/support/AllocCounter.h"
#include "bench/support/PlayFromHome.h"
#include "bench/support/ShelfRoom.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/levels/LevelCatalog.h"

namespace fs = std::filesystem;

namespace {

constexpr double DT = 1.0 / 60.0;

std::unique_ptr<game::GameSession> StartRoom(int enemies, double& startSeconds) {
    const fs::path dir = bench::FreshDataDir("bench_scale_" + std::to_string(enemies));
    const auto t0 = std::chrono::steady_clock::now();
    auto session = bench::NewSession(dir);
    game::LevelCatalog::SetOverrideLevel(bench::ShelfRoom(enemies));
    bench::PlayFromHome(*session, 60);
    startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return session;
}

void PlayRoom(benchmark::State& state, bool draw) {
    const int enemies = static_cast<int>(state.range(0));
    double startSeconds = 0;
    auto session = StartRoom(enemies, startSeconds);
    game::GameController* gc = game::GameController::Instance();
    if (!gc || !gc->GetGamePlayData().IsPlaying() || gc->GetGamePlayData().totalEnemies != enemies) {
        state.SkipWithError("the room did not start with every enemy in play");
        return;
    }
    engine::NullRenderBackend backend(1080, 1920);
    engine::RenderSystem render(backend);
    engine::RigidbodyPoseProvider poses;
    if (draw) {
        render.SetPoseProvider(&poses);
        session->Runtime().AddSystem(&render);
    }
    for (int i = 0; i < 120; ++i) session->Frame(DT);
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long at = bench::Allocations();
        session->Frame(DT);
        allocs += bench::Allocations() - at;
        ++frames;
    }
    const double objects = static_cast<double>(session->Runtime().ObjectCount());
    state.counters["objects"] = objects;
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["start_s"] = startSeconds;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    if (draw) {
        session->Runtime().RemoveSystem(&render);
        render.SetPoseProvider(nullptr);
    }
    // Leaving the room: every body and collider goes, which must not cost the square of their count.
    const auto t0 = std::chrono::steady_clock::now();
    session.reset();
    state.counters["teardown_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    fs::remove_all(bench::DataDir("bench_scale_" + std::to_string(enemies)), ec);
}

void BM_ShelfRoom_Simulation(benchmark::State& state) {
    PlayRoom(state, false);
}
void BM_ShelfRoom_NullBackend(benchmark::State& state) {
    PlayRoom(state, true);
}

}  // namespace

// WEBLINE_SCALE_FRAMES=N runs exactly N timed frames per size, so two runs under callgrind
// (toggled on GameSession::Frame) differ by a known number of steady frames.
int main(int argc, char** argv) {
    const char* frames = std::getenv("WEBLINE_SCALE_FRAMES");
    const long fixed = frames ? std::strtol(frames, nullptr, 10) : 0;
    for (auto [name, fn] : {std::pair{"BM_ShelfRoom_Simulation", &BM_ShelfRoom_Simulation},
                            std::pair{"BM_ShelfRoom_NullBackend", &BM_ShelfRoom_NullBackend}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Arg(50)->Arg(200)->Arg(1000)->Unit(
            benchmark::kMicrosecond);
        if (fixed > 0) b->Iterations(fixed);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
