#pragma once
#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A coloured quad, optionally showing a named sprite. Filled images draw only the fillAmount part
// (0..1) along the fill method, starting at fillOrigin (see FillMethod for the origins).
class Image final : public Graphic {
  public:
    std::string sprite;     // empty: plain colour
    TextureId texture = 0;  // a backend picture (e.g. a video frame) over the rect, tinted by color
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
