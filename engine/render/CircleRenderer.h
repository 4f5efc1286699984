#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// A round shape: a screen-facing disc (the look of a ball) or, with billboard off, a disc lying in
// the object's local x-y plane that turns with it. An optional ring is drawn around it.
class CircleRenderer : public Renderer {
  public:
    float radius = 0.5f;
    Vec3 center;
    int segments = 32;
    bool billboard = true;
    float outlineWidth = 0.0f;  // world units; 0 draws no ring
    Color outlineColor = Color::Black();

    void Draw(RenderQueue& queue) override;
};

}  // namespace engine
