// The heaviest shipped level played by the real game (GameSession: loading screen, home, the game
// scene building the level): every level file is first played for a moment and weighed by what it
// puts in the world, then the heaviest one is measured in steady play:
//   - the simulation frame alone (nothing drawn),
//   - the same frame plus the draw lists handed to the null backend,
//   - a full frame drawn by the offscreen software renderer at 540x960 and at the reference
//     canvas's 1080x1920, side by side,
// each with its allocations per steady frame. Repetitions report medians. WEBLINE_BENCH_LEVEL=FILE
// measures that level file alone (for profiling).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/AllocCounter.h"
#include "bench/support/PlayFromHome.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/player/PlayerController.h"

namespace fs = std::filesystem;

namespace {

constexpr double DT = 1.0 / 60.0;

struct Weight {
    std::string file;
    size_t objects = 0;
    size_t bodies = 0;
    size_t renderers = 0;
    size_t enemies = 0;
    bool played = false;
};

std::unique_ptr<game::GameSession> StartLevel(const std::string& file, const std::string& dataName) {
    auto session = bench::NewSession(bench::FreshDataDir("bench_heaviest_" + dataName), file);
    // Loading screen, then the home screen's play button, then the level's own start.
    bench::PlayFromHome(*session, 60);
    return session;
}

Weight Weigh(const std::string& file) {
    Weight w;
    w.file = file;
    auto session = StartLevel(file, "weigh");
    game::GameController* gc = game::GameController::Instance();
    w.played = gc && gc->GetGamePlayData().IsPlaying();
    w.objects = session->Runtime().ObjectCount();
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
        std::vector<engine::Renderer*> renderers;
        std::vector<engine::Rigidbody*> bodies;
        std::vector<engine::GameObject*> roots;
        scene->GetRootGameObjects(roots);
        for (engine::GameObject* root : roots) {
            root->GetComponentsInChildren(renderers);
            root->GetComponentsInChildren(bodies);
            if (auto* data = root->GetComponentInChildren<game::LevelData>())
                w.enemies = data->enemies.size();
        }
        w.renderers = renderers.size();
        w.bodies = bodies.size();
    }
    return w;
}

const Weight& Heaviest() {
    static const Weight heaviest = [] {
        // Profiling one known level: skip the weighing.
        if (const char* only = std::getenv("WEBLINE_BENCH_LEVEL"); only && *only) return Weigh(only);
        std::vector<Weight> all;
        for (const auto& e : fs::directory_iterator(engine::Resources::ContentPath("levels")))
            if (e.path().extension() == ".json") all.push_back(Weigh(e.path().string()));
        // Objects in the world first (every body part, effect and renderer is one), then bodies, then
        // renderers.
        std::sort(all.begin(), all.end(), [](const Weight& a, const Weight& b) {
            if (a.objects != b.objects) return a.objects > b.objects;
            return a.bodies != b.bodies ? a.bodies > b.bodies : a.renderers > b.renderers;
        });
        std::fprintf(
            stderr, "heaviest levels (objects in the world during play, rigidbodies, renderers, enemies):\n");
        for (size_t i = 0; i < all.size() && i < 5; ++i)
            std::fprintf(stderr, "  %-16s %5zu objects %4zu bodies %5zu renderers %2zu enemies%s\n",
                         fs::path(all[i].file).filename().c_str(), all[i].objects, all[i].bodies,
                         all[i].renderers, all[i].enemies, all[i].played ? "" : "  (did not start)");
        std::fprintf(stderr, "  ... %zu levels weighed\n", all.size());
        return all.empty() ? Weight{} : all.front();
    }();
    return heaviest;
}

enum class Drawing { None, NullBackend, Offscreen, OffscreenReference };

void PlayHeaviest(benchmark::State& state, Drawing drawing) {
    const Weight& level = Heaviest();
    if (level.file.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    auto session = StartLevel(level.file, "play");
    game::GameController* gc = game::GameController::Instance();
    if (!gc || !gc->GetGamePlayData().IsPlaying()) {
        state.SkipWithError("the level did not start");
        return;
    }
    // The hero stands where the level puts it and takes the enemies' hits without dying, so every
    // measured frame is one of play (enemies aim, throw and swing; nothing ends the level).
    game::PlayerController* hero = game::PlayerController::Instance();
    if (!hero) {
        state.SkipWithError("no hero");
        return;
    }
    hero->SetMaxHealth(1000000, 1000000);
    std::unique_ptr<engine::RenderBackend> backend;
    if (drawing == Drawing::NullBackend) backend = std::make_unique<engine::NullRenderBackend>(540, 960);
    if (drawing == Drawing::Offscreen) backend = std::make_unique<engine::OffscreenRenderBackend>(540, 960);
    if (drawing == Drawing::OffscreenReference)
        backend = std::make_unique<engine::OffscreenRenderBackend>(1080, 1920);
    std::unique_ptr<engine::RenderSystem> render;
    engine::RigidbodyPoseProvider poses;
    if (backend) {
        render = std::make_unique<engine::RenderSystem>(*backend);
        render->SetPoseProvider(&poses);
        session->Runtime().AddSystem(render.get());
    }
    // Long enough for every thrower to have grown its second weapon and for pools, caches and text
    // to reach their working sizes.
    for (int i = 0; i < 60 * 15; ++i) session->Frame(DT);
    long frames = 0;
    long allocs = 0;
    for (auto _ : state) {
        // Counted around the frame only: the benchmark library allocates between iterations.
        const long at = bench::Allocations();
        session->Frame(DT);
        allocs += bench::Allocations() - at;
        ++frames;
    }

    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["objects"] = static_cast<double>(level.objects);
    state.counters["still_playing"] = gc->GetGamePlayData().IsPlaying() && !hero->IsDeath() ? 1 : 0;
    state.SetLabel(fs::path(level.file).filename().string());
    if (render) session->Runtime().RemoveSystem(render.get());
    // Shown rather than skipped so the frame time is still reported next to the count.
    if (drawing == Drawing::None && allocs != 0)
        std::fprintf(stderr, "WARNING: %ld allocations in %ld steady simulation frames (must be 0)\n", allocs,
                     frames);
}

void BM_HeaviestLevel_Simulation(benchmark::State& state) {
    PlayHeaviest(state, Drawing::None);
}
void BM_HeaviestLevel_NullBackend(benchmark::State& state) {
    PlayHeaviest(state, Drawing::NullBackend);
}
void BM_HeaviestLevel_Offscreen540x960(benchmark::State& state) {
    PlayHeaviest(state, Drawing::Offscreen);
}
void BM_HeaviestLevel_Offscreen1080x1920(benchmark::State& state) {
    PlayHeaviest(state, Drawing::OffscreenReference);
}

}  // namespace

BENCHMARK(BM_HeaviestLevel_Simulation)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeaviestLevel_NullBackend)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeaviestLevel_Offscreen540x960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeaviestLevel_Offscreen1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The sessions' data folders go with the run.
    std::error_code ec;
    for (const char* name : {"bench_heaviest_weigh", "bench_heaviest_play"}) fs::remove_all(bench::DataDir(name), ec);
    return 0;
}
