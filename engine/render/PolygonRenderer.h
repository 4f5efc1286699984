#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polygon in the local x-y plane extruded along z: the front face in `color`, visible sides
// shaded. Concave outlines are fine; the triangulation is redone only when the points change.
class PolygonRenderer : public Renderer {
  public:
    float depth = 1.0f;  // extrusion, centred on the local z = 0 plane
    Vec2 offset;
    // Turns the outline's plane within the object (a profile figure draws in its local z-y plane).
    Quat rotation;

    void SetPoints(const std::vector<Vec2>& points);
    const std::vector<Vec2>& Points() const { return points_; }
    // Triangles of the front face as index triples into Points().
    const std::vector<int>& Triangles() const { return triangles_; }

    void Draw(RenderQueue& queue) override;

    // Ear clipping of a simple polygon (either winding) into index triples.
    static void Triangulate(const std::vector<Vec2>& points, std::vector<int>& out);

  private:
    bool Project(RenderQueue& q, Vec3 pos, Quat rot, Vec3 scl);  // false: a point behind the camera
    void EmitProjected(RenderQueue& q, Quat rot, Vec3 scl);
    std::vector<Vec2> points_;  // counter-clockwise
    std::vector<int> triangles_;
    std::vector<Vec3> worldFront_, worldBack_;
    std::vector<Vec2> pxFront_, pxBack_;
    std::vector<float> dFront_, dBack_;
    // What the points above were projected for: drawn again at the same pose, through the same
    // view, with the same outline, they are used as they stand.
    struct Projected {
        bool valid = false;
        uint32_t viewStamp = 0;
        Vec3 pos, scl;
        Quat rot, rotation;
        Vec2 offset;
        float depth = 0;
    };
    Projected projected_;
};

}  // namespace engine
