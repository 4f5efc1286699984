#pragma once
#include <memory>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Drawing shared by the window and the offscreen surface: both are an SDL_Renderer underneath.
class SdlRenderBackend : public RenderBackend {
  public:
    ~SdlRenderBackend() override;

    bool IsOk() const override { return renderer_ != nullptr; }
    void BeginFrame(Color clear) override;
    void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      TextureId texture = 0) override;
    void SetClip(const Rect* pixels) override;
    void DrawText(std::string_view utf8, int sizePx, Color color, Vec2 topLeft) override;
    Vec2 MeasureText(std::string_view utf8, int sizePx) override;
    void EndFrame() override;

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId id, const uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;

    FontLibrary& Fonts() { return fonts_; }
    TextCache& Texts() { return *texts_; }

  protected:
    SdlRenderBackend();
    // Called by the subclass once its renderer exists.
    void AttachRenderer(SDL_Renderer* renderer);
    void ReleaseRenderer();

    SDL_Renderer* renderer_ = nullptr;

  private:
    FontLibrary fonts_;
    std::unique_ptr<TextCache> texts_;
    std::vector<SDL_Texture*> textures_;  // TextureId - 1
};

}  // namespace engine
