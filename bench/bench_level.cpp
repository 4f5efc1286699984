// Level costs: reading and validating every level file (the game scene's preparation step),
// building one level's object tree, and a steady frame of a loaded level with the camera
// following a moving hero and the off-screen enemy check running (which must not allocate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalog.h"
#include "game/levels/LevelReader.h"
#include "kit/events/EventDispatcher.h"

namespace {

struct Enemy : game::BaseEnemy {
    void SetWakeUp(bool) override {}
    void SetCanAttack(bool) override {}
};

void BM_ReadAllLevelFiles(benchmark::State& state) {
    for (auto _ : state) {
        game::LevelCatalog::Clear();
        game::LevelCatalog::Prepare();
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<long>(game::LevelCatalog::TemplateNames().size()));
}

// The level's placed enemies and objects are stood in for by bare enemies: this measures the level's
// own bookkeeping (the real figures are in bench_heaviest_level).
void StandInPlacedObjects(const game::LevelFile& file) {
    for (const auto& o : file.objects)
        engine::Resources::Register(o.templateName, [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Placed", parent);
            go->AddComponent<Enemy>();
            return go;
        });
}

void BM_BuildLevel(benchmark::State& state) {
    engine::Runtime runtime;
    std::string error;
    auto file = game::LevelCatalog::Get("Levels/Level30", error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    StandInPlacedObjects(*file);
    for (auto _ : state) {
        engine::GameObject* root = game::LevelBuilder::Build(*file, "Levels/Level30", nullptr);
        engine::Destroy(root);
        runtime.FlushDestroy();
    }
}

void BM_SteadyLevelFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Resources::Register("Skins/BasicSpider", [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Hero", parent);
        go->AddComponent<game::PlayerController>();
        return go;
    });
    for (int i = 0; i < 30; ++i)
        engine::Resources::Register("Bench/Enemy" + std::to_string(i), [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Enemy", parent);
            go->AddComponent<Enemy>();
            return go;
        });
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<game::CameraFollow>();
    game::LevelCatalog::RegisterTemplates();
    std::string error;
    if (auto file = game::LevelCatalog::Get("Levels/Level30", error)) StandInPlacedObjects(*file);
    engine::GameObject* root = engine::Resources::Instantiate("Levels/Level30");
    auto* data = root ? root->GetComponent<game::LevelData>() : nullptr;
    if (!data) {
        state.SkipWithError("level did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) {
        auto* go = engine::Resources::Instantiate("Bench/Enemy" + std::to_string(i), root->transform());
        go->transform()->SetPosition({0, static_cast<float>(i * 3), 0});
        data->enemies.push_back(go->GetComponent<Enemy>());
    }
    kit::EventDispatcherExtension::PostEvent(nullptr, kit::EventID::PlayGame);
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0 / 60.0);
    game::PlayerController* hero = data->Player();
    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        // The hero bobs up and down so the camera keeps moving and enemies cross the cut-off.
        hero->transform()->SetPosition({0, 20 + 15 * std::sin(static_cast<float>(frames) * 0.02f), 0});
        runtime.Frame(1.0 / 60.0);
        ++frames;
    }
    const long allocs = bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    if (allocs != 0) state.SkipWithError("steady-state frames allocated");
}

}  // namespace

BENCHMARK(BM_ReadAllLevelFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyLevelFrame);
BENCHMARK_MAIN();
