#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace engine {

// Many flat quads in the object's local x-y plane at one local z, drawn as one primitive in list
// order (later quads over earlier ones): backdrops and surface details made once, drawn cheaply.
// Corners may repeat (a triangle); colours are per corner, so a quad can be a gradient.
class QuadBatchRenderer : public Renderer {
  public:
    struct Quad {
        Vec2 p[4];
        Rgba8 c[4];
    };
    float z = 0;  // local depth of the plane
    // Drawn only while this renderer is drawn too (detail on a slab that hides when it breaks).
    Ref<Renderer> showWith;

    void Clear() {
        quads_.clear();
        drawn_.valid = false;
    }
    void Reserve(size_t n) { quads_.reserve(n); }
    void Add(const Quad& q) {
        quads_.push_back(q);
        drawn_.valid = false;
    }
    // An axis-aligned rectangle from its lower-left corner, shading from `bottom` to `top` in flat steps.
    void AddRect(Vec2 min, Vec2 max, Color bottom, Color top);
    void AddRect(Vec2 min, Vec2 max, Color c);
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A regular polygon as a fan of triangles.
    void AddDisc(Vec2 center, float radius, int sides, Color color);
    size_t Count() const { return quads_.size(); }

    void Draw(RenderQueue& queue) override;

  private:
    std::vector<Quad> quads_;
    // The last drawing, kept while the quads, the pose, the tint and the view stay the same: drawn
    // again by copying instead of placing every corner.
    struct Drawn {
        bool valid = false;
        uint32_t viewStamp = 0;
        Vec3 pos, scl;
        Quat rot;
        float z = 0;
        Color color;
        float depth = 0;
        Vec3 world[3];  // the projected points, counted towards the reach when copied
        std::vector<Vertex> vertices;
        std::vector<int> indices;  // relative to the first vertex
    };
    Drawn drawn_;
};

}  // namespace engine
