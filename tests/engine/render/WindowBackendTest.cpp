/*
 * Runs WindowRenderBackend on SDL's dummy video driver and feeds it synthetic SDL events. Focus
 * events pushed onto the queue are picked up by PumpEvents, which must pause or resume the runtime
 * and so reach a probe component, while a quit event makes it return false. A second test starts
 * the software renderer and presents a single colour.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/WindowRenderBackend.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

struct PauseProbe : Component {
    int pauses = 0, resumes = 0;
    // The conditional picks which counter to increment, so pauses and resumes are counted
    // separately and a repeated notification would show.
    void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
};

void PushWindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    // SDL copies the event into its queue, so passing a local is fine.
    SDL_PushEvent(&e);
}

// SDL's dummy video driver gives a real window and renderer with no display.
TEST(WindowBackend, FocusLossPausesTheApplicationAndQuitEndsPumping) {
    // Has to be set before the window is created, because SDL reads it when video starts; the last
    // argument replaces a value already present.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing_support::TestRuntime rt;
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    WindowRenderBackend window("test", 540, 960);
    if (!window.IsOk()) GTEST_SKIP() << "no video driver";
    EXPECT_EQ(window.Width(), 540);
    EXPECT_EQ(window.Height(), 960);
    window.BeginFrame(Color::Black());
    window.EndFrame();

    int seen = 0;
    window.onEvent = [&](const SDL_Event&) { ++seen; };
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_TRUE(rt.runtime.Paused());
    EXPECT_EQ(probe->pauses, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window.PumpEvents();
    EXPECT_FALSE(rt.runtime.Paused());
    EXPECT_EQ(probe->resumes, 1);
    // A lower bound, since SDL may queue window events of its own besides the two pushed here.
    EXPECT_GE(seen, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.PumpEvents());
}

}  // namespace

namespace {

// The software renderer asked for by setting starts without GL and presents a first frame.
TEST(WindowBackend, SoftwareRendererWhenAskedPresentsAColourAtOnce) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing_support::TestRuntime rt;
    WindowRenderBackend window("test", 270, 480, WindowRenderBackend::Renderer::Software);
    if (!window.IsOk()) GTEST_SKIP() << "no video driver";
    EXPECT_EQ(window.RendererName(), "software");
    window.PresentColor(Color{0.0f, 0.5f, 1.0f, 1.0f});
}

}  // namespace
