// The browser build's entry point: the game in the page's canvas, driven by the browser's frames.
// URL parameters: trace=1 writes the sim trace to the console ("webline-trace: {json}"),
// renderer=software draws without WebGL, seed=N, level=N starts at level N (tutorials done).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/SimTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/render/WindowRenderBackend.h"
#include "game/GameSession.h"
#include "kit/data/SystemData.h"

extern "C" void webline_keep_helpers();

namespace {

// The UI's reference resolution; the page scales the canvas to the screen in CSS.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr engine::Color FIRST_FRAME_COLOR{0.02f, 0.03f, 0.08f, 1.0f};
// The data folder, an IndexedDB-backed file system the page mounts and loads before main runs.
constexpr const char* DATA_DIR = "/data";

struct Game {
    std::unique_ptr<engine::WindowRenderBackend> window;
    std::unique_ptr<game::GameSession> session;
    std::unique_ptr<engine::RenderSystem> render;
    engine::RigidbodyPoseProvider poses;
    std::unique_ptr<app::SimTrace> trace;
    double lastMs = 0;
    bool first = true;
    bool hidden = false;
};

Game* g_game = nullptr;

// `name` is one of this file's own parameter names, never outside text.
std::string UrlParam(const char* name) {
    const std::string script = std::string("new URLSearchParams(location.search).get('") + name + "') || ''";
    const char* v = emscripten_run_script_string(script.c_str());
    return v ? std::string(v) : std::string();
}

void TraceLine(const char* kind, const char* state) {
    if (!g_game || !g_game->trace) return;
    char line[160];
    std::snprintf(line, sizeof line, "{\"t\":%.6f,\"kind\":\"%s\",\"state\":\"%s\"}",
                  emscripten_get_now() / 1000.0, kind, state);
    g_game->trace->Write(line);
}

// The page going to the background pauses as a phone's app does; coming back resumes, and the
// game's own resume rules (the pause screen, the app-open rule) apply as on the desktop.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_game || !g_game->session) return EM_FALSE;
    const bool hidden = e->hidden != 0;
    if (hidden == g_game->hidden) return EM_TRUE;
    g_game->hidden = hidden;
    TraceLine("app", hidden ? "pause" : "resume");
    g_game->session->Runtime().SetPaused(hidden);
    if (hidden) engine::Log::Info("web: page hidden, game paused");
    return EM_TRUE;
}

void Frame() {
    Game& g = *g_game;
    if (!g.window->PumpEvents()) return;
    const double nowMs = emscripten_get_now();
    double dt = g.lastMs > 0 ? (nowMs - g.lastMs) / 1000.0 : 1.0 / 60.0;
    g.lastMs = nowMs;
    // A hidden page gets no frames; the gap must not play as one long step when it comes back.
    if (dt > 0.25) dt = 1.0 / 60.0;
    engine::Screen::SetSize(g.window->Width(), g.window->Height());
    engine::Camera::SetScreenSize(g.window->Width(), g.window->Height());
    g.session->Frame(dt);
    if (g.first) {
        g.first = false;
        // Browsers start sound only after a touch; the page resumes it then (see the shell).
        g.session->StartAudio();
        EM_ASM({
            if (Module.weblineReady) Module.weblineReady();
        });
    }
}

}  // namespace

int main() {
    webline_keep_helpers();
    auto* g = new Game();  // lives as long as the page
    g_game = g;
    if (UrlParam("trace") == "1") {
        g->trace = std::make_unique<app::SimTrace>(stdout, "webline-trace: ");
        g->trace->Install();
    }
    const auto renderer = UrlParam("renderer") == "software"
                              ? engine::WindowRenderBackend::Renderer::Software
                              : engine::WindowRenderBackend::Renderer::Hardware;
    g->window = std::make_unique<engine::WindowRenderBackend>("Webline", WIDTH, HEIGHT, renderer);
    if (!g->window->IsOk()) {
        std::fprintf(stderr, "webline: the canvas could not be opened: %s\n", SDL_GetError());
        return 1;
    }
    g->window->PresentColor(FIRST_FRAME_COLOR);

    uint64_t seed = 1;
    if (std::string s = UrlParam("seed"); !s.empty()) seed = std::strtoull(s.c_str(), nullptr, 10);
    game::GameSession::Options options{DATA_DIR, seed, false, g->window->Width(), g->window->Height()};
    options.deferAudio = true;
    if (std::string level = UrlParam("level"); !level.empty()) {
        const long n = std::strtol(level.c_str(), nullptr, 10);
        if (n >= 1) {
            options.storedValues.emplace_back(kit::SystemData::KEY_LEVEL, std::to_string(n));
            options.storedValues.emplace_back("CountTutorialFinish", "3");
        } else {
            std::fprintf(stderr, "webline: level=%s: a level number from 1\n", level.c_str());
        }
    }
    g->session = std::make_unique<game::GameSession>(options);
    g->render = std::make_unique<engine::RenderSystem>(*g->window);
    g->render->SetPoseProvider(&g->poses);
    g->session->Runtime().AddSystem(g->render.get());

    engine::Runtime* runtime = &g->session->Runtime();
    g->window->onPause = [runtime](bool paused) {
        // Focus moves inside the page (devtools, an address bar tap); only visibility pauses.
        (void)runtime;
        (void)paused;
    };
    g->window->onEvent = [](const SDL_Event& e) {
        if (engine::InputSystem* input = engine::InputSystem::Current())
            engine::FeedSdlPointerEvent(*input, e);
    };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // The browser calls Frame at its display rate; main returns and the page keeps running.
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
