/*
 * Owns the SDL window and its renderer, and turns window events into pause, resize and fullscreen
 * changes. The constructor brings up video, window and renderer in that order and stops at the
 * first of the first two that fails, so the methods check for null handles. width_ and height_
 * follow the renderer's output through RefreshSize, and SavePng sizes its readback from them.
 */
#include "engine/render/WindowRenderBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/PngWriter.h"

namespace engine {

WindowRenderBackend::WindowRenderBackend(const std::string& title, int width, int height, Renderer renderer)
    : width_(width), height_(height) {
    // The runtime is looked up when focus changes, not here, so it may be created after the window
    // or be absent.
    onPause = [](bool paused) {
        if (Runtime* rt = Runtime::Get()) rt->SetPaused(paused);
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Render: no video device: ") + SDL_GetError());
        return;
    }
    // Tells the destructor that there is a successful subsystem start to balance, even if window
    // creation fails below.
    videoInit_ = true;
    // The software renderer draws into the window's own surface, not through a GL texture: no GL
    // start-up (about 100 ms without a GPU) before the first frame.
    if (renderer == Renderer::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        Log::Error(std::string("Render: window creation failed: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = renderer == Renderer::Software
                          ? nullptr
                          : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r && renderer == Renderer::Software) {
        r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else if (!r) {
        // Logged before the second attempt, while SDL_GetError still describes the hardware
        // failure.
        Log::Warning(std::string("WARNING: Render: no hardware renderer (") + SDL_GetError() +
                     "), using software");
        r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) Log::Error(std::string("Render: renderer creation failed: ") + SDL_GetError());
    AttachRenderer(r);
    RefreshSize();
}

WindowRenderBackend::~WindowRenderBackend() {
    // Reverse order of creation: the renderer draws into the window, and both need the video
    // subsystem.
    ReleaseRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string WindowRenderBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

void WindowRenderBackend::PresentColor(Color color) {
    if (!renderer_) return;
    BeginFrame(color);
    EndFrame();
}

void WindowRenderBackend::RefreshSize() {
    // Output size in pixels is preferred; the window size stands in when there is no renderer or
    // the query fails.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width_, &height_) == 0) return;
    if (window_) SDL_GetWindowSize(window_, &width_, &height_);
}

void WindowRenderBackend::SetFullscreen(bool on) {
    if (!window_) return;
    // Desktop fullscreen keeps the display's current mode. fullscreen_ changes on success alone,
    // so after a failed switch the next F11 tries the same change again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    RefreshSize();
}

bool WindowRenderBackend::PumpEvents() {
    bool running = true;
    SDL_Event e;
    // Drains the queue even after a quit event, so later events in the same batch still reach
    // onEvent.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onPause) onPause(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onPause) onPause(false);
                // SIZE_CHANGED also arrives for resizes made through SDL calls, which the plain
                // RESIZED event leaves out.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would keep flipping the mode.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
                break;
            default:
                break;
        }
        // Runs after the handling above, so a listener told of a resize already finds the new
        // size.
        if (onEvent) onEvent(e);
    }
    return running;
}

uint32_t WindowRenderBackend::TargetFormat() {
    // The software renderer draws into the window's surface; other renderers keep no cache.
    SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    // 0 is SDL's unknown pixel format and here means there is no surface.
    return s && s->format ? s->format->format : 0;
}

SDL_Surface* WindowRenderBackend::TargetSurface() {
    // Only the software renderer draws into the window's surface.
    SDL_RendererInfo info;
    if (!window_ || !renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    // The window owns this surface and a resize invalidates it, so fetch it again instead of
    // keeping or freeing the pointer.
    return SDL_GetWindowSurface(window_);
}

bool WindowRenderBackend::SavePng(const std::string& path) {
    if (!renderer_) return false;
    // Four bytes per pixel in tightly packed rows: 1280 x 720 takes 3,686,400 bytes. The buffer is
    // a member, so later screenshots can reuse its memory.
    readback_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readback_.data(), width_ * 4) != 0) {
        Log::Error(std::string("Screenshot ") + path + ": " + SDL_GetError());
        return false;
    }
    return PngWriter::Write(path, width_, height_, readback_.data(), width_ * 4);
}

}  // namespace engine
