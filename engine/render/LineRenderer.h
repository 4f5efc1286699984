#pragma once
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline of some width facing the camera (the grapple rope). Width and colour run from the
// first point to the last.
class LineRenderer : public Renderer {
  public:
    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;  // otherwise points are in the object's local space
    bool loop = false;
    bool hidden = false;  // keeps its points for another renderer that draws them

    LineRenderer();
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const Vec3* points, int count);
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    void Draw(RenderQueue& queue) override;

  private:
    std::vector<Vec3> positions_;
    std::vector<RenderQueue::RibbonPoint> ribbon_;
};

}  // namespace engine
