#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing. Keeps a screen size so cameras and UI lay out as they would on a device, and
// counts what it was asked to draw.
class NullRenderBackend : public RenderBackend {
  public:
    explicit NullRenderBackend(int width = 540, int height = 960);

    bool IsOk() const override { return true; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetSize(int width, int height);

    void BeginFrame(Color clear) override;
    void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      TextureId texture = 0) override;
    void SetClip(const Rect* pixels) override;
    void DrawText(std::string_view utf8, int sizePx, Color color, Vec2 topLeft) override;
    Vec2 MeasureText(std::string_view utf8, int sizePx) override;
    void EndFrame() override {}

    int framesBegun = 0;
    int verticesSubmitted = 0;
    int textsSubmitted = 0;

  private:
    int width_, height_;
};

}  // namespace engine
