#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "PlayLoop.h"
#include "SimScript.h"
#include "SimTrace.h"
#include "Solver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/GameSession.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"

namespace {

struct SimOptions {
    std::string dataDir;
    double seconds = 10;
    long frames = 0;
    uint64_t seed = 1;
    std::string scriptPath, tracePath, levelPath;
    std::vector<std::string> screenshots, stored;
};

int RunSim(const SimOptions& o) {
    app::SimScript script;
    std::string error;
    if (!o.scriptPath.empty() && !script.Load(o.scriptPath, error)) {
        std::fprintf(stderr, "webline sim: %s\n", error.c_str());
        return 2;
    }
    if (!o.levelPath.empty()) {
        game::LevelFile level;
        if (!game::LevelReader::ReadFile(o.levelPath, o.levelPath, level, error)) {
            std::fprintf(stderr, "webline sim: --level: %s\n", error.c_str());
            return 2;
        }
    }
    std::vector<std::pair<std::string, std::string>> stored;
    for (const std::string& spec : o.stored) {
        const size_t eq = spec.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "webline sim: --set %s: expected KEY=VALUE\n", spec.c_str());
            return 2;
        }
        stored.emplace_back(spec.substr(0, eq), spec.substr(eq + 1));
    }
    struct Shot {
        double t;
        std::string path;
    };
    std::vector<Shot> shots;
    for (const std::string& spec : o.screenshots) {
        size_t colon = spec.find(':');
        char* end = nullptr;
        double t = colon == std::string::npos ? -1 : std::strtod(spec.c_str(), &end);
        if (colon == std::string::npos || end != spec.c_str() + colon || t < 0 || colon + 1 >= spec.size()) {
            std::fprintf(stderr, "webline sim: --screenshot %s: expected T:FILE.png (seconds, a colon, a path)\n",
                         spec.c_str());
            return 2;
        }
        shots.push_back({t, spec.substr(colon + 1)});
    }
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.t < b.t; });

    game::GameSession::Options options;
    options.dataDir = o.dataDir;
    options.seed = o.seed;
    options.headless = true;
    options.levelFile = o.levelPath;
    options.storedValues = std::move(stored);
    game::GameSession session(options);
    // Pictures come from an offscreen surface drawn only on the frames that need one.
    std::unique_ptr<engine::OffscreenRenderBackend> offscreen;
    std::unique_ptr<engine::RenderSystem> render;
    engine::RigidbodyPoseProvider poses;
    if (!shots.empty()) {
        offscreen = std::make_unique<engine::OffscreenRenderBackend>(540, 960);
        if (!offscreen->IsOk()) {
            std::fprintf(stderr, "webline sim: the offscreen renderer could not start\n");
            return 2;
        }
        render = std::make_unique<engine::RenderSystem>(*offscreen);
        render->SetPoseProvider(&poses);
    }
    size_t nextShot = 0;
    std::unique_ptr<app::SimTrace> trace;
    if (!o.tracePath.empty()) {
        trace = std::make_unique<app::SimTrace>(o.tracePath);
        if (!trace->ok()) {
            std::fprintf(stderr, "webline sim: cannot write the trace file %s\n", o.tracePath.c_str());
            return 2;
        }
        trace->Install();
    }
    constexpr double dt = 1.0 / 60.0;
    const long total = o.frames > 0 ? o.frames : static_cast<long>(o.seconds * 60.0 + 0.5);
    for (long i = 0; i < total; ++i) {
        if (!script.ApplyDue(engine::Time::realtimeSinceStartup(), error)) {
            std::fprintf(stderr, "webline sim: %s\n", error.c_str());
            return 2;
        }
        session.Frame(dt);
        while (render && nextShot < shots.size() && engine::Time::realtimeSinceStartup() + 1e-9 >= shots[nextShot].t) {
            render->RequestScreenshot(shots[nextShot].path);
            render->RenderFrame();
            if (trace) trace->WriteScreenshot(shots[nextShot].path);
            ++nextShot;
        }
    }
    if (trace) trace->Uninstall();
    if (render && render->screenshotsFailed > 0) {
        std::fprintf(stderr, "webline sim: %d screenshot(s) could not be written\n", render->screenshotsFailed);
        return 1;
    }
    return 0;
}

int RunPrefs(const std::string& dataDir) {
    if (!engine::PlayerPrefs::Open(dataDir)) return 2;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    engine::PlayerPrefs::ForEach([&](const std::string& key, engine::PlayerPrefs::Type type, const std::string& text) {
        switch (type) {
            case engine::PlayerPrefs::Type::Int: out[key] = std::stoll(text); break;
            case engine::PlayerPrefs::Type::Float: out[key] = std::stod(text); break;
            case engine::PlayerPrefs::Type::String: out[key] = text; break;
        }
    });
    engine::PlayerPrefs::Close();
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    CLI::App cli{"Webline"};
    cli.require_subcommand(0, 1);

    std::string dataDir;
    SimOptions so;

    CLI::App* play = cli.add_subcommand("play", "play the game in a window (the default)");
    play->add_option("--data-dir", dataDir, "folder of the stored data");

    CLI::App* sim = cli.add_subcommand("sim", "run the game headless on a fixed 60 Hz clock");
    sim->add_option("--data-dir", so.dataDir, "folder of the stored data");
    sim->add_option("--seconds", so.seconds, "seconds of simulated time");
    sim->add_option("--frames", so.frames, "number of frames (overrides --seconds)");
    sim->add_option("--seed", so.seed, "random seed");
    sim->add_option("--script", so.scriptPath, "JSON-lines script of inputs and calls")->check(CLI::ExistingFile);
    sim->add_option("--trace", so.tracePath, "JSON-lines trace to write");
    sim->add_option("--screenshot", so.screenshots, "T:FILE.png, a picture at T seconds (repeatable)");
    sim->add_option("--level", so.levelPath, "a level file played in place of every level and tutorial")
        ->check(CLI::ExistingFile);
    sim->add_option("--set", so.stored, "KEY=VALUE stored before the game starts (repeatable; 12 is an "
                                        "integer, 0.5 a number, anything else text)");

    CLI::App* prefs = cli.add_subcommand("prefs", "print the stored keys as one JSON object");
    prefs->add_option("--data-dir", dataDir, "folder of the stored data")->required();

    app::SolveOptions solve;
    CLI::App* sol =
        cli.add_subcommand("solve", "search shot sequences that win a level; write one as a sim script");
    sol->add_option("--level", solve.levelPath, "the level file to solve");
    sol->add_option("--number", solve.number,
                    "the level number it is played as (default: from the file name)");
    sol->add_option("--out", solve.outPath, "write the winning sequence here as a sim script");
    sol->add_flag("--all", solve.all, "every shipped level and tutorial");
    sol->add_flag("--write", solve.write, "with --all: write content/levels/solutions/<name>.jsonl");
    sol->add_flag("--report", solve.report, "with --all: print the difficulty table");
    sol->add_option("--plot", solve.plotPath, "with --all: difficulty against level number as a PNG");
    sol->add_option("--jobs", solve.jobs, "processes to run at once (default: one per core)");
    sol->add_option("--beam", solve.beam, "states kept after each shot");
    sol->add_option("--max-shots", solve.maxShots, "longest sequence to try (default: from the enemies)");
    sol->add_option(
        "--idle", solve.idleSeconds,
        "no search: play untouched this many seconds after play starts; fails if the hero is hurt");

    CLI11_PARSE(cli, argc, argv);

    if (*sol) return app::RunSolve(solve);
    if (*sim) return RunSim(so);
    if (*prefs) return RunPrefs(dataDir);
    return app::RunPlay(dataDir, launched);
}
