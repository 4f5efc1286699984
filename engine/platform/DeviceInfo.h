#pragma once
#include <optional>
#include <string>

namespace engine {

// What the app may tell about the machine it runs on (analytics, report bodies, layout).
class DeviceInfo {
  public:
    struct ScreenSize {
        int width = 0;
        int height = 0;
    };

    static std::string osName();     // "Linux"
    static std::string osVersion();  // kernel release, "6.1.0-13-amd64"
    static std::string model();      // the maker's product name when known, else the machine type
    static std::string language();   // ISO 639 code from the locale ("en", "zh"); "en" when unset
    // The desktop's current display mode when video is up, otherwise the portrait reference size.
    static ScreenSize screenSize();
    static void SetScreenSizeOverride(std::optional<ScreenSize> size);  // headless runs and tests
};

}  // namespace engine
