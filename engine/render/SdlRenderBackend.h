#pragma once
#include <memory>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlRenderBackendFill.h"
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
    // Pixels the last frame's geometry asked to fill and the ones it filled after hidden parts were
    // left out, both in screens' worth (1 = every pixel once); 0 where the renderer is not SDL's
    // software one.
    double lastOverdrawAsked = 0, lastOverdrawFilled = 0;
    // The last frame's filled pixels by kind of fill, in screens' worth.
    struct FillSplit {
        double opaqueRects = 0, blendedRects = 0, opaqueTriangles = 0, blendedTriangles = 0;
    };
    FillSplit lastSplit;
    // Skips what is hidden and fills opaque rectangles directly (on by default where SDL's software
    // renderer draws; off, every triangle goes to SDL as given).
    bool planFills = true;
    TextCache& Texts() { return *texts_; }

  protected:
    SdlRenderBackend();
    // Called by the subclass once its renderer exists.
    void AttachRenderer(SDL_Renderer* renderer);
    void ReleaseRenderer();

    SDL_Renderer* renderer_ = nullptr;

  private:
    struct FRect {
        float x, y, w, h;
    };
    void ClearIfPending();
    void DrawPlanned(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void DrawRuns(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    bool software_ = false;  // SDL's software renderer: every pixel filled costs us processor time
    bool clearPending_ = false;
    Color clear_;
    FillPlan plan_;
    std::vector<FRect> rects_;
    int64_t askedPixels_ = 0, filledPixels_ = 0;
    FillPlan::Split split_;
    FontLibrary fonts_;
    std::unique_ptr<TextCache> texts_;
    std::vector<SDL_Texture*> textures_;  // TextureId - 1
};

}  // namespace engine
