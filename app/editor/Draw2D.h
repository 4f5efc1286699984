#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderBackend.h"

namespace app::editor {

// Flat shapes in screen pixels for the editor's overlay, batched into one geometry call per Flush.
class Draw2D {
  public:
    explicit Draw2D(engine::RenderBackend& backend) : backend_(backend) {
        vertices_.reserve(4096);
        indices_.reserve(8192);
    }
    void Rect(float x, float y, float w, float h, engine::Color c);
    void Frame(float x, float y, float w, float h, float thickness, engine::Color c);
    void Line(engine::Vec2 a, engine::Vec2 b, float thickness, engine::Color c);
    void Disc(engine::Vec2 centre, float radius, engine::Color c);
    void Ring(engine::Vec2 centre, float radius, float thickness, engine::Color c);
    // Text is drawn at once, after the shapes queued so far.
    void Text(std::string_view utf8, int size, engine::Color c, engine::Vec2 topLeft);
    engine::Vec2 Measure(std::string_view utf8, int size) { return backend_.MeasureText(utf8, size); }
    void Flush();
    engine::RenderBackend& Backend() { return backend_; }

  private:
    int Vertex(engine::Vec2 p, engine::Color c);
    engine::RenderBackend& backend_;
    std::vector<engine::Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace app::editor
