#pragma once

namespace sdk {

// Screen density and the system settings screen.
class PlatformUtil {
  public:
    // Dots per inch, truncated (the render layer reports the display's; 160 until it does).
    static int getDpi();
    static void SetDpi(float dpi);
    static float GetDeviceScale() { return static_cast<float>(getDpi()) / 160.0f; }
    // Desktop systems have no per-app settings screen: logs and returns false.
    static bool OpenAppSettings();

    // The screen in pixels (set by the render layer; the portrait reference size until then).
    static void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    static int ScreenWidth() { return screenWidth_; }
    static int ScreenHeight() { return screenHeight_; }

  private:
    static inline float dpi_ = 160.0f;
    static inline int screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace sdk
