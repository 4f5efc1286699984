#include "PlayLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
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

namespace app {

int RunPlay(const std::string& dataDir, std::chrono::steady_clock::time_point launched) {
    engine::WindowRenderBackend window("Webline", 540, 960);
    if (!window.IsOk()) {
        std::fprintf(stderr, "webline play: no window could be opened (is there a display?); try `webline sim`\n");
        return 1;
    }
    game::GameSession session({dataDir, 1, false, window.Width(), window.Height()});
    engine::RenderSystem render(window);
    engine::RigidbodyPoseProvider poses;
    render.SetPoseProvider(&poses);
    session.Runtime().AddSystem(&render);
    engine::Runtime& runtime = session.Runtime();

    window.onPause = [&runtime](bool paused) { runtime.SetPaused(paused); };
    window.onEvent = [&](const SDL_Event& e) {
        if (engine::InputSystem* input = engine::InputSystem::Current()) engine::FeedSdlPointerEvent(*input, e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
            runtime.SetPaused(!runtime.Paused());
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool first = true;
    while (window.PumpEvents()) {
        engine::Screen::SetSize(window.Width(), window.Height());
        engine::Camera::SetScreenSize(window.Width(), window.Height());
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        session.Frame(dt);
        if (first && std::getenv("WEBLINE_REPORT_STARTUP")) {
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
            std::fprintf(stderr, "webline: first frame %.1f ms after launch\n", ms);
        }
        first = false;
        // Vsync paces the hardware renderer; the software fallback is held to the target rate.
        const int fps = engine::Application::targetFrameRate();
        if (fps > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
    }
    session.Runtime().RemoveSystem(&render);
    return 0;
}

}  // namespace app
