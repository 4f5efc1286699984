#pragma once
#include "engine/render/Renderer.h"

namespace game {

// While the player aims: the ray the gun will cast, from the hand along the arrow, drawn as a
// dotted line to a hook mark where it meets a surface (red on an enemy). It casts the gun's own
// ray, so the mark is where the line will hook. Sits on the aim arrow, shown with it.
class AimPreview : public engine::Renderer {
  public:
    int layerMask = ~0;  // what the gun's ray may hit
    void Draw(engine::RenderQueue& queue) override;
};

}  // namespace game
