#pragma once
#include "engine/render/SdlRenderBackend.h"

struct SDL_Surface;

namespace engine {

// SDL's software renderer on a memory surface: no display needed, pixels readable, PNG screenshots.
class OffscreenRenderBackend : public SdlRenderBackend {
  public:
    explicit OffscreenRenderBackend(int width = 540, int height = 960);
    ~OffscreenRenderBackend() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool SavePng(const std::string& path) override;

    // The pixel at (x, y) from the top-left of the last frame; transparent black outside.
    Rgba8 GetPixel(int x, int y) const;

  protected:
    uint32_t TargetFormat() override;
    SDL_Surface* TargetSurface() override { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    int width_, height_;
};

}  // namespace engine
