#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// A coloured quad, optionally showing a named sprite. Filled images draw only the fillAmount part
// (0..1) along the fill method, starting at fillOrigin (see FillMethod for the origins).
class Image final : public Graphic {
  public:
    std::string sprite;  // empty: plain colour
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
