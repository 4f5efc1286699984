#pragma once
#include <memory>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlRenderBackendFill.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;
struct SDL_Surface;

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
    // Keeps the leading part of the world that did not change since the last frame (the backdrop,
    // and the level while the camera rests) as a picture and copies it instead of filling it again.
    // Costs one target-sized texture while in use.
    bool cacheWorld = true;
    // Fills the triangles SDL would fill one by one straight into the target, with SDL's own coverage
    // and blend (on where the target's memory is at hand and SDL's blend proves the same on it).
    bool directTriangles = true;
    // Ops filled straight into the target since creation.
    int directFills = 0;
    // Frames whose world began with the kept picture, and times it was (re)drawn, since creation.
    int worldCacheHits = 0, worldCacheBuilds = 0;
    // Of the last frame's world: the ops planned and how many of them came from the kept picture.
    int lastWorldOps = 0, lastWorldOpsKept = 0;
    TextCache& Texts() { return *texts_; }

  protected:
    SdlRenderBackend();
    // Called by the subclass once its renderer exists.
    void AttachRenderer(SDL_Renderer* renderer);
    void ReleaseRenderer();
    // The pixel format (SDL_PixelFormatEnum) of what the renderer draws into; 0 when unknown, which
    // turns the world cache off (the kept picture must copy back byte for byte).
    virtual uint32_t TargetFormat() { return 0; }
    // The surface the software renderer draws into when no texture is the target; null when unknown,
    // which leaves every triangle to SDL.
    virtual SDL_Surface* TargetSurface() { return nullptr; }

    SDL_Renderer* renderer_ = nullptr;

  private:
    struct FRect {
        float x, y, w, h;
    };
    void ClearIfPending();
    void DrawPlanned(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void DrawRuns(const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void SubmitOps(const Vertex* vertices, int vertexCount, const int* indices, size_t begin, size_t end);
    size_t DrawCachedWorld(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                           int width, int height);
    void DropWorldCache();
    bool BlendRect(const FillPlan::Op& op, int width, int height);
    bool DirectTarget(PixelTarget& target);
    bool BlendMatchesSdl(uint32_t targetFormat);
    void FillTrianglesDirect(const PixelTarget& target, const Vertex* vertices, int vertexCount,
                             const int* indices, int first, int count, bool opaque);
    // What decides an op's pixels: how it is filled, where (SDL's whole pixels) and in which colours.
    struct OpKey {
        int32_t v[10];
        bool operator==(const OpKey&) const = default;
    };
    static OpKey KeyOf(const FillPlan::Op& op, const Vertex* vertices, const int* indices);

    bool software_ = false;  // SDL's software renderer: every pixel filled costs us processor time
    bool clearPending_ = false;
    Color clear_;
    FillPlan plan_;
    std::vector<FRect> rects_;
    int64_t askedPixels_ = 0, filledPixels_ = 0;
    FillPlan::Split split_;
    bool targets_ = false;  // the renderer can draw into textures
    // The world cache: last frame's world ops as they decide the picture, the picture of the first
    // `cachedOps_` of them, and what the picture was made for.
    std::vector<OpKey> lastKeys_, keys_;
    Color lastClear_;
    int lastWidth_ = 0, lastHeight_ = 0;
    SDL_Texture* cache_ = nullptr;
    int cacheWidth_ = 0, cacheHeight_ = 0;
    uint32_t cacheFormat_ = 0;
    size_t cachedOps_ = 0;
    // A target-sized texture filled with a translucent rectangle's colour before it is copied.
    SDL_Texture* solid_ = nullptr;
    int solidWidth_ = 0, solidHeight_ = 0;
    uint32_t solidFormat_ = 0;
    SDL_PixelFormat* solidPixels_ = nullptr;
    // The target format SDL's blend was last checked against, and whether ours matched it.
    uint32_t blendCheckedFormat_ = 0;
    bool blendMatches_ = false;
    FontLibrary fonts_;
    std::unique_ptr<TextCache> texts_;
    std::vector<SDL_Texture*> textures_;  // TextureId - 1
};

}  // namespace engine
