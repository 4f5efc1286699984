#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "PlayLoop.h"
#include "SimScript.h"
#include "SimTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/GameSession.h"

namespace {

int RunSim(const std::string& dataDir, double seconds, long frames, uint64_t seed, const std::string& scriptPath,
           const std::string& tracePath, const std::vector<std::string>& screenshots) {
    app::SimScript script;
    std::string error;
    if (!scriptPath.empty() && !script.Load(scriptPath, error)) {
        std::fprintf(stderr, "webline sim: %s\n", error.c_str());
        return 2;
    }
    struct Shot {
        double t;
        std::string path;
    };
    std::vector<Shot> shots;
    for (const std::string& spec : screenshots) {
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

    game::GameSession session({dataDir, seed, true});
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
    if (!tracePath.empty()) {
        trace = std::make_unique<app::SimTrace>(tracePath);
        if (!trace->ok()) {
            std::fprintf(stderr, "webline sim: cannot write the trace file %s\n", tracePath.c_str());
            return 2;
        }
        trace->Install();
    }
    constexpr double dt = 1.0 / 60.0;
    const long total = frames > 0 ? frames : static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < total; ++i) {
        if (!script.ApplyDue(engine::Time::realtimeSinceStartup(), error)) {
            std::fprintf(stderr, "webline sim: %s\n", error.c_str());
            return 2;
        }
        session.Frame(dt);
        while (render && nextShot < shots.size() && engine::Time::realtimeSinceStartup() + 1e-9 >= shots[nextShot].t) {
            render->RequestScreenshot(shots[nextShot].path);
            render->RenderFrame();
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
    double seconds = 10;
    long frames = 0;
    uint64_t seed = 1;
    std::string scriptPath, tracePath;
    std::vector<std::string> screenshots;

    CLI::App* play = cli.add_subcommand("play", "play the game in a window (the default)");
    play->add_option("--data-dir", dataDir, "folder of the stored data");

    CLI::App* sim = cli.add_subcommand("sim", "run the game headless on a fixed 60 Hz clock");
    sim->add_option("--data-dir", dataDir, "folder of the stored data");
    sim->add_option("--seconds", seconds, "seconds of simulated time");
    sim->add_option("--frames", frames, "number of frames (overrides --seconds)");
    sim->add_option("--seed", seed, "random seed");
    sim->add_option("--script", scriptPath, "JSON-lines script of inputs and calls")->check(CLI::ExistingFile);
    sim->add_option("--trace", tracePath, "JSON-lines trace to write");
    sim->add_option("--screenshot", screenshots, "T:FILE.png, a picture at T seconds (repeatable)");

    CLI::App* prefs = cli.add_subcommand("prefs", "print the stored keys as one JSON object");
    prefs->add_option("--data-dir", dataDir, "folder of the stored data")->required();

    CLI11_PARSE(cli, argc, argv);

    if (*sim) return RunSim(dataDir, seconds, frames, seed, scriptPath, tracePath, screenshots);
    if (*prefs) return RunPrefs(dataDir);
    return app::RunPlay(dataDir, launched);
}
