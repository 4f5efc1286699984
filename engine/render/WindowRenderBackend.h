#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/SdlRenderBackend.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// A resizable desktop window with a hardware renderer and vsync (software when no GPU renderer
// exists, or when asked for). Focus loss pauses the application as a phone going to the
// background would.
class WindowRenderBackend : public SdlRenderBackend {
  public:
    enum class Renderer { Hardware, Software };

    explicit WindowRenderBackend(const std::string& title = "Webline", int width = 540, int height = 960,
                                 Renderer renderer = Renderer::Hardware);
    ~WindowRenderBackend() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool PumpEvents() override;
    bool SavePng(const std::string& path) override;

    // Sees every event after the window has handled it (input, keys).
    std::function<void(const SDL_Event&)> onEvent;
    // Called with true on focus loss and false on focus gain; by default pauses the runtime.
    std::function<void(bool paused)> onPause;

    // The renderer SDL picked ("opengl", "software", ...), empty without one.
    std::string RendererName() const;
    // Presents one frame of `color`, e.g. the loading screen's backdrop before the rest starts up.
    void PresentColor(Color color);

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen_; }

  protected:
    uint32_t TargetFormat() override;
    SDL_Surface* TargetSurface() override;

  private:
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    int width_, height_;
    bool fullscreen_ = false;
    bool videoInit_ = false;
    std::vector<uint8_t> readback_;
};

}  // namespace engine
