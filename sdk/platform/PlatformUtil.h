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

  private:
    static inline float dpi_ = 160.0f;
};

}  // namespace sdk
