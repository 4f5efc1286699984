/*
 * Turns rectangles, lines, discs and rings into coloured triangles gathered in one vertex list and
 * one index list. Flush hands both to the backend as a single geometry call and empties them, so
 * shapes still queued at the end of a frame need a last Flush. Text flushes first, which keeps
 * shapes and text in the order they were asked for.
 */
#include "Draw2D.h"

#include <cmath>

namespace app::editor {

// The returned index counts from the start of the current batch, so it goes stale once Flush has
// cleared the lists.
int Draw2D::Vertex(engine::Vec2 p, engine::Color c) {
    const engine::Rgba8 b = engine::ToRgba8(c);
    vertices_.push_back({p.x, p.y, b.r, b.g, b.b, b.a, 0, 0});
    return static_cast<int>(vertices_.size()) - 1;
}

void Draw2D::Rect(float x, float y, float w, float h, engine::Color c) {
    const int a = Vertex({x, y}, c), b = Vertex({x + w, y}, c), d = Vertex({x + w, y + h}, c),
              e = Vertex({x, y + h}, c);
    indices_.insert(indices_.end(), {a, b, d, a, d, e});
}

void Draw2D::Frame(float x, float y, float w, float h, float t, engine::Color c) {
    Rect(x, y, w, t, c);
    Rect(x, y + h - t, w, t, c);
    Rect(x, y, t, h, c);
    Rect(x + w - t, y, t, h, c);
}

void Draw2D::Line(engine::Vec2 a, engine::Vec2 b, float t, engine::Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // So short a segment has no usable direction, and at length zero the division below would have
    // no result.
    if (len < 1e-4f) return;
    // Half the thickness to each side: from (0, 0) to (10, 0) with t = 2 the offset is (0, 1), so
    // the quad spans y -1 to 1.
    const float nx = -dy / len * t * 0.5f, ny = dx / len * t * 0.5f;
    const int i0 = Vertex({a.x + nx, a.y + ny}, c), i1 = Vertex({b.x + nx, b.y + ny}, c),
              i2 = Vertex({b.x - nx, b.y - ny}, c), i3 = Vertex({a.x - nx, a.y - ny}, c);
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

void Draw2D::Disc(engine::Vec2 o, float r, engine::Color c) {
    constexpr int N = 16;
    const int centre = Vertex(o, c);
    int first = -1, prev = -1;
    for (int i = 0; i < N; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / N;
        const int v = Vertex({o.x + r * std::cos(a), o.y + r * std::sin(a)}, c);
        if (prev >= 0) indices_.insert(indices_.end(), {centre, prev, v});
        if (first < 0) first = v;
        prev = v;
    }
    // The loop joins neighbouring rim points only; this closes the fan from the last one back to
    // the first.
    indices_.insert(indices_.end(), {centre, prev, first});
}

void Draw2D::Ring(engine::Vec2 o, float r, float t, engine::Color c) {
    constexpr int N = 20;
    for (int i = 0; i < N; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / N, a1 = 6.2831853f * static_cast<float>(i + 1) / N;
        Line({o.x + r * std::cos(a0), o.y + r * std::sin(a0)}, {o.x + r * std::cos(a1), o.y + r * std::sin(a1)},
             t, c);
    }
}

void Draw2D::Text(std::string_view utf8, int size, engine::Color c, engine::Vec2 topLeft) {
    Flush();
    if (!utf8.empty()) backend_.DrawText(utf8, size, c, topLeft);
}

void Draw2D::Flush() {
    if (!indices_.empty())
        backend_.DrawGeometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

}  // namespace app::editor
