#pragma once

namespace engine {

// Size of the drawable area in pixels, set by the window (on resize) or by the sim. Pointer positions
// and screen-space canvases are measured against it.
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h);

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

}  // namespace engine
