#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int w, int h) {
    // A minimised window reports 0; keep the maths away from division by zero.
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

}  // namespace engine
