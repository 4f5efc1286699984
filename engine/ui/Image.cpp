/*
 * Clamps the fill as it is set, so 1.5 is stored as 1.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float v) {
    fillAmount_ = Mathf::Clamp01(v);
}

}  // namespace engine
