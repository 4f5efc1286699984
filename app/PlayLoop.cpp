#include "PlayLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlPointer.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/render/WindowRenderBackend.h"
#include "game/GameSession.h"
#include "game/ui/popup/PopupPause.h"

namespace app {

namespace {

// The loading screen's backdrop: what the first frame shows while the game starts behind it.
constexpr engine::Color FIRST_FRAME_COLOR{0.02f, 0.03f, 0.08f, 1.0f};

using Clock = std::chrono::steady_clock;

// Whether the machine has a GPU render node. Without one, GL is itself a CPU rasteriser that costs
// ~100 ms to start and three times the memory of SDL's own software renderer for the same frames.
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// WEBLINE_RENDERER=software or =hardware chooses; unset, hardware where there is a GPU.
engine::WindowRenderBackend::Renderer RendererSetting() {
    using R = engine::WindowRenderBackend::Renderer;
    const char* v = std::getenv("WEBLINE_RENDERER");
    if (v && std::string_view(v) == "software") return R::Software;
    if (v && *v) return R::Hardware;
    return HasRenderNode() ? R::Hardware : R::Software;
}

}  // namespace

int RunPlay(const PlayOptions& o, std::chrono::steady_clock::time_point launched) {
    const bool report = std::getenv("WEBLINE_REPORT_STARTUP") != nullptr;
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - launched).count(); };
    engine::WindowRenderBackend window("Webline", 540, 960, RendererSetting());
    if (!window.IsOk()) {
        std::fprintf(stderr,
                     "webline play: no window could be opened (is there a display?); try `webline sim`\n");
        return 1;
    }
    const double windowMs = since();
    // Something on screen at once; the game builds its first real frame behind it.
    window.PresentColor(FIRST_FRAME_COLOR);
    if (report)
        std::fprintf(stderr, "webline: first frame %.1f ms after launch (window and %s renderer %.1f ms)\n",
                     since(), window.RendererName().c_str(), windowMs);
    game::GameSession::Options options{o.dataDir, o.seed, false, window.Width(), window.Height()};
    options.levelFile = o.levelFile;
    options.storedValues = o.stored;
    options.deferAudio = true;
    game::GameSession session(options);
    engine::RenderSystem render(window);
    engine::RigidbodyPoseProvider poses;
    render.SetPoseProvider(&poses);
    session.Runtime().AddSystem(&render);
    engine::Runtime& runtime = session.Runtime();

    window.onPause = [&runtime](bool paused) { runtime.SetPaused(paused); };
    window.onEvent = [&](const SDL_Event& e) {
        if (engine::InputSystem* input = engine::InputSystem::Current())
            engine::FeedSdlPointerEvent(*input, e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
            game::PopupPause::Toggle();
    };

    auto last = Clock::now();
    bool first = true;
    while (window.PumpEvents()) {
        engine::Screen::SetSize(window.Width(), window.Height());
        engine::Camera::SetScreenSize(window.Width(), window.Height());
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        session.Frame(dt);
        if (first) {
            if (report) std::fprintf(stderr, "webline: first game frame %.1f ms after launch\n", since());
            // The sound device opens once the loading screen is up (its first sounds come later).
            session.StartAudio();
            if (report) std::fprintf(stderr, "webline: sound ready %.1f ms after launch\n", since());
        }
        first = false;
        // Vsync paces the hardware renderer; the software fallback is held to the target rate.
        const int fps = engine::Application::targetFrameRate();
        if (fps > 0) {
            auto frameEnd =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
    }
    session.Runtime().RemoveSystem(&render);
    return 0;
}

}  // namespace app
