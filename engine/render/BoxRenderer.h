#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// A box with depth: the face towards the camera in `color`, the visible sides shaded darker.
class BoxRenderer : public Renderer {
  public:
    Vec3 size{1, 1, 1};  // local units, z is the depth into the screen
    Vec3 center;         // local offset

    void Draw(RenderQueue& queue) override;
};

}  // namespace engine
