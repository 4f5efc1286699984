#pragma once
#include <utility>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon left behind a moving object (the hero's speed trail). Points live `time` seconds of game
// time; width follows a curve over the trail (0 = the object, 1 = the oldest point) and the colour
// fades from startColor to endColor along it. Points sit in a fixed ring, so a long trail costs no
// allocation.
class TrailRenderer : public Renderer {
  public:
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float widthMultiplier = 0.3f;
    Color startColor = Color::White(), endColor = Color::White().WithAlpha(0);
    bool emitting = true;

    explicit TrailRenderer(int maxPoints = 128);
    // Piecewise-linear width over the trail, keys (position 0..1, width); empty means 1 throughout.
    void SetWidthCurve(std::vector<std::pair<float, float>> keys);
    float EvaluateWidth(float t) const;

    void Clear();
    int pointCount() const { return count_; }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(RenderQueue& queue) override;

  private:
    struct Point {
        Vec3 position;
        double time;
    };
    const Point& At(int i) const { return points_[static_cast<size_t>((head_ + i) % points_.size())]; }
    std::vector<Point> points_;  // ring, oldest at head_
    int head_ = 0, count_ = 0;
    std::vector<std::pair<float, float>> widthKeys_;
    std::vector<RenderQueue::RibbonPoint> ribbon_;
};

}  // namespace engine
