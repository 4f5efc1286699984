#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// A capsule (a body or limb): two half-circles joined by straight sides, facing the camera.
class CapsuleRenderer : public Renderer {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // local axis: 0 = x, 1 = y, 2 = z
    Vec3 center;

    void Draw(RenderQueue& queue) override;
};

}  // namespace engine
