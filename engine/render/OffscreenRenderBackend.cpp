/*
 * Creates a memory surface and a software renderer that draws into it, then hands the renderer to
 * the base class. Pixel reads and PNG saving go straight to the surface's memory. If the surface
 * cannot be created, no renderer is attached, GetPixel returns transparent black and SavePng
 * returns false.
 */
#include "engine/render/OffscreenRenderBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace engine {

OffscreenRenderBackend::OffscreenRenderBackend(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    // RGBA32 lays the bytes out as R, G, B, A on either byte order, which is how GetPixel and
    // SavePng read them.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("Render: offscreen surface failed: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) Log::Error(std::string("Render: software renderer failed: ") + SDL_GetError());
    AttachRenderer(r);
}

OffscreenRenderBackend::~OffscreenRenderBackend() {
    // The renderer draws into surface_, so it has to go before the surface is freed.
    ReleaseRenderer();
    if (surface_) SDL_FreeSurface(surface_);
}

Rgba8 OffscreenRenderBackend::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than width_ * 4.
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

uint32_t OffscreenRenderBackend::TargetFormat() {
    return surface_ ? surface_->format->format : 0;
}

bool OffscreenRenderBackend::SavePng(const std::string& path) {
    if (!surface_) return false;
    return PngWriter::Write(path, width_, height_, static_cast<const uint8_t*>(surface_->pixels),
                            surface_->pitch);
}

}  // namespace engine
