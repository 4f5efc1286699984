// The performance guard CI runs (ctest PerfGuard): a short run whose figures are ratios of two
// measurements taken side by side in this run, each the best of several interleaved rounds. Times
// are this thread's processor time, not the wall clock: on a shared machine a process that waits
// for a core would otherwise be charged for the wait. Fails (exit 1) only on a regression far
// beyond the noise:
//   - the engine's physics step against the raw Box2D step on the same world,
//   - preparing and submitting the world's drawing (null backend) against the simulation frame, in
//     a generated room and on the heaviest shipped level,
//   - the simulation's cost per object in a large generated room against a small one (each against
//     a fixed Box2D workload timed in the same rounds, as the two rooms cannot run side by side).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/PhysicsRoom.h"
#include "bench/support/PlayFromHome.h"
#include "bench/support/ShelfRoom.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelCatalog.h"

namespace fs = std::filesystem;

namespace {

// Bounds: several times the targets, so only a real regression (an all-against-all pass, a
// per-frame rebuild) trips them.
constexpr double MAX_PHYSICS_RATIO = 2.0;  // target 1.1
constexpr double MAX_DRAW_RATIO = 12.0;    // target 3
constexpr double MAX_LEVEL_DRAW_RATIO = 9.0;  // target 3; about 4 when this bound was set
// The shipped level with the most objects in play, as bench_heaviest_level weighs them.
constexpr const char* HEAVIEST_LEVEL = "level43.json";
constexpr double MAX_GROWTH_RATIO = 5.0;   // target 2
constexpr int ROUNDS = 9;
constexpr double DT = 1.0 / 60.0;
std::vector<fs::path> g_temporary;  // removed at the end

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& f) {
    const double t0 = ThreadSeconds();
    f();
    return ThreadSeconds() - t0;
}

bool Check(const char* what, double ratio, double bound) {
    const bool ok = ratio <= bound;
    std::printf("%-48s %7.3f  (bound %.1f) %s\n", what, ratio, bound, ok ? "ok" : "REGRESSION");
    return ok;
}

double PhysicsRatio() {
    using namespace bench::physics_room;
    engine::Runtime runtime;
    engine::PhysicsWorld* world = engine::Physics::Install(runtime);
    long notices = 0;
    engine::Rigidbody* hero = BuildEngineLevel(notices);
    runtime.Frame(0.0);
    b2World raw(b2Vec2(0.0f, -9.81f));
    b2Body* rawHero = BuildRawLevel(raw);
    long es = 0, rs = 0;
    auto engineSteps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            hero->MovePosition({HeroX(++es), 1.0f});
            world->OnFixedStep(bench::physics_room::DT);  // the raw step's time step
        }
    };
    auto rawSteps = [&](int n) {
        for (int i = 0; i < n; ++i) StepRaw(raw, rawHero, ++rs);
    };
    engineSteps(200);
    rawSteps(200);
    double bestEngine = std::numeric_limits<double>::max(), bestRaw = bestEngine;
    for (int r = 0; r < ROUNDS; ++r) {
        bestEngine = std::min(bestEngine, Seconds([&] { engineSteps(150); }));
        bestRaw = std::min(bestRaw, Seconds([&] { rawSteps(150); }));
    }
    return bestEngine / bestRaw;
}

std::unique_ptr<game::GameSession> StartRoom(int enemies) {
    const fs::path dir = bench::FreshDataDir("perf_guard_" + std::to_string(enemies));
    g_temporary.push_back(dir);
    auto session = bench::NewSession(dir);
    game::LevelCatalog::SetOverrideLevel(bench::ShelfRoom(enemies));
    bench::PlayFromHome(*session, 120);
    game::GameController* gc = game::GameController::Instance();
    // The room itself, not a fallback: every enemy asked for is in play.
    if (!gc || !gc->GetGamePlayData().IsPlaying() || gc->GetGamePlayData().totalEnemies != enemies) {
        std::printf("the room of %d enemies did not start (%d enemies in play)\n", enemies,
                    gc ? gc->GetGamePlayData().totalEnemies : 0);
        return nullptr;
    }
    return session;
}

struct RoomFigures {
    double simPerFrame = 0, drawPerFrame = 0, objects = 0;
    double reference = 0;  // a fixed raw Box2D workload timed between the rounds: the machine's pace
};

RoomFigures MeasureRoom(int enemies, bool draw) {
    RoomFigures f;
    auto session = StartRoom(enemies);
    if (!session) return f;
    engine::NullRenderBackend backend(1080, 1920);
    engine::RenderSystem render(backend);
    engine::RigidbodyPoseProvider poses;
    render.SetPoseProvider(&poses);
    constexpr int FRAMES = 20;
    b2World raw(b2Vec2(0.0f, -9.81f));
    b2Body* rawHero = bench::physics_room::BuildRawLevel(raw);
    long rs = 0;
    double bestSim = std::numeric_limits<double>::max(), bestDraw = bestSim, bestRef = bestSim;
    for (int r = 0; r < ROUNDS; ++r) {
        bestRef = std::min(bestRef, Seconds([&] {
                               for (int i = 0; i < 100; ++i) bench::physics_room::StepRaw(raw, rawHero, ++rs);
                           }));
        bestSim = std::min(bestSim, Seconds([&] {
                               for (int i = 0; i < FRAMES; ++i) session->Frame(DT);
                           }));
        if (draw)
            bestDraw = std::min(bestDraw, Seconds([&] {
                                    for (int i = 0; i < FRAMES; ++i) render.RenderFrame();
                                }));
    }
    render.SetPoseProvider(nullptr);
    f.simPerFrame = bestSim / FRAMES;
    f.drawPerFrame = draw ? bestDraw / FRAMES : 0;
    f.objects = static_cast<double>(session->Runtime().ObjectCount());
    f.reference = bestRef;
    return f;
}

// Drawing against simulation on the heaviest shipped level, in steady play (the hero takes the
// enemies' hits without dying). 0 when the level is missing or did not start.
double LevelDrawRatio() {
    const fs::path file = fs::path(engine::Resources::ContentPath("levels")) / HEAVIEST_LEVEL;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        std::printf("%s is missing\n", file.c_str());
        return 0;
    }
    const fs::path dir = bench::FreshDataDir("perf_guard_level");
    g_temporary.push_back(dir);
    auto session = bench::NewSession(dir, file.string());
    bench::PlayFromHome(*session, 60);
    game::GameController* gc = game::GameController::Instance();
    game::PlayerController* hero = game::PlayerController::Instance();
    if (!gc || !gc->GetGamePlayData().IsPlaying() || !hero) {
        std::printf("%s did not start\n", HEAVIEST_LEVEL);
        return 0;
    }
    hero->SetMaxHealth(1000000, 1000000);
    engine::NullRenderBackend backend(540, 960);
    engine::RenderSystem render(backend);
    engine::RigidbodyPoseProvider poses;
    render.SetPoseProvider(&poses);
    for (int i = 0; i < 120; ++i) {
        session->Frame(DT);
        render.RenderFrame();
    }
    constexpr int FRAMES = 20;
    double bestSim = std::numeric_limits<double>::max(), bestDraw = bestSim;
    for (int r = 0; r < ROUNDS; ++r) {
        bestSim = std::min(bestSim, Seconds([&] {
                               for (int i = 0; i < FRAMES; ++i) session->Frame(DT);
                           }));
        bestDraw = std::min(bestDraw, Seconds([&] {
                                for (int i = 0; i < FRAMES; ++i) render.RenderFrame();
                            }));
    }
    render.SetPoseProvider(nullptr);
    std::printf("%s: %.1f us simulation, %.1f us drawing per frame\n", HEAVIEST_LEVEL, bestSim / FRAMES * 1e6,
                bestDraw / FRAMES * 1e6);
    return bestDraw / bestSim;
}

}  // namespace

int main() {
    setenv("WEBLINE_WORLD_TIME_URL", "", 1);
    bool ok = true;
    ok &= Check("engine physics step / raw Box2D step", PhysicsRatio(), MAX_PHYSICS_RATIO);
    const RoomFigures small = MeasureRoom(50, true);
    const RoomFigures large = MeasureRoom(500, false);
    if (small.objects == 0 || large.objects == 0) {
        std::printf("a generated room did not start\n");
        return 1;
    }
    std::printf("room of 50 enemies: %.0f objects, %.1f us simulation, %.1f us drawing per frame\n",
                small.objects, small.simPerFrame * 1e6, small.drawPerFrame * 1e6);
    std::printf("room of 500 enemies: %.0f objects, %.1f us simulation per frame\n", large.objects,
                large.simPerFrame * 1e6);
    ok &= Check("drawing / simulation (50 enemies)", small.drawPerFrame / small.simPerFrame, MAX_DRAW_RATIO);
    ok &= Check("cost per object, 500 enemies / 50 enemies",
                (large.simPerFrame / large.objects / large.reference) /
                    (small.simPerFrame / small.objects / small.reference),
                MAX_GROWTH_RATIO);
    game::LevelCatalog::SetOverrideLevel(nullptr);
    const double level = LevelDrawRatio();
    ok &= level > 0;
    if (level > 0) ok &= Check("drawing / simulation (heaviest level)", level, MAX_LEVEL_DRAW_RATIO);
    std::error_code ec;
    for (const fs::path& p : g_temporary) fs::remove_all(p, ec);
    return ok ? 0 : 1;
}
