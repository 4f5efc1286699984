#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <cstddef>

#include "engine/core/Log.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
constexpr size_t TEXT_CACHE_ENTRIES = 256;
}

SdlRenderBackend::SdlRenderBackend()
    : texts_(std::make_unique<TextCache>(TEXT_CACHE_ENTRIES,
                                         [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); })) {
    fonts_.Open();
}

SdlRenderBackend::~SdlRenderBackend() {
    ReleaseRenderer();
}

void SdlRenderBackend::AttachRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::ReleaseRenderer() {
    // Textures belong to the renderer: free them before it goes.
    texts_->Clear();
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    drawCallCount = 0;
    triangleCount = 0;
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Rgba8 c = ToRgba8(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount, TextureId texture) {
    if (!renderer_ || vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture > 0 && texture <= textures_.size()) tex = textures_[texture - 1];
    const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
    if (tex || !indices) {
        if (SDL_RenderGeometry(renderer_, tex, v, vertexCount, indices, indexCount) != 0) return;
        ++drawCallCount;
        triangleCount += (indices ? indexCount : vertexCount) / 3;
        return;
    }
    // Untextured triangles go in runs: opaque runs without blending, which the software renderer
    // fills several times faster, the rest blended. Runs keep the given order, so layering holds.
    const auto opaque = [&](int t) {
        return vertices[indices[t]].a == 255 && vertices[indices[t + 1]].a == 255 &&
               vertices[indices[t + 2]].a == 255;
    };
    int start = 0;
    while (start < indexCount) {
        const bool run = opaque(start);
        int end = start + 3;
        while (end < indexCount && opaque(end) == run) end += 3;
        SDL_SetRenderDrawBlendMode(renderer_, run ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (SDL_RenderGeometry(renderer_, nullptr, v, vertexCount, indices + start, end - start) == 0) {
            ++drawCallCount;
            triangleCount += (end - start) / 3;
        }
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::SetClip(const Rect* pixels) {
    if (!renderer_) return;
    if (!pixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(pixels->x), static_cast<int>(pixels->y),
               static_cast<int>(pixels->width + 0.5f), static_cast<int>(pixels->height + 0.5f)};
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::DrawText(std::string_view utf8, int sizePx, Color color, Vec2 topLeft) {
    if (!renderer_ || utf8.empty() || color.a <= 0.0f) return;
    Rgba8 c = ToRgba8(color);
    uint32_t rgba = PackRgba(c);
    const TextCache::Entry* e = texts_->Find(utf8, sizePx, rgba);
    if (!e) {
        SDL_Surface* s = fonts_.Rasterize(utf8, sizePx, c.r, c.g, c.b, 255);
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(t, c.a);
        e = texts_->Insert(utf8, sizePx, rgba, t, w, h);
    }
    SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(e->width), static_cast<float>(e->height)};
    SDL_RenderCopyF(renderer_, static_cast<SDL_Texture*>(e->texture), nullptr, &dst);
    ++drawCallCount;
}

Vec2 SdlRenderBackend::MeasureText(std::string_view utf8, int sizePx) {
    return fonts_.Measure(utf8, sizePx);
}

void SdlRenderBackend::EndFrame() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(std::string("Render: texture creation failed: ") + SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < textures_.size(); ++i)
        if (!textures_[i]) {
            textures_[i] = t;
            return static_cast<TextureId>(i + 1);
        }
    textures_.push_back(t);
    return static_cast<TextureId>(textures_.size());
}

void SdlRenderBackend::UpdateTexture(TextureId id, const uint8_t* rgba) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1] || !rgba) return;
    int w = 0;
    SDL_QueryTexture(textures_[id - 1], nullptr, nullptr, &w, nullptr);
    SDL_UpdateTexture(textures_[id - 1], nullptr, rgba, w * 4);
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
    SDL_DestroyTexture(textures_[id - 1]);
    textures_[id - 1] = nullptr;
}

}  // namespace engine
