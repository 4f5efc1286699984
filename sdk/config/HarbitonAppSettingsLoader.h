#pragma once
#include <string>

namespace sdk {

class HarbitonAppSettings;

// The app's settings, loaded from the content folder on first use.
class HarbitonAppSettingsLoader {
  public:
    static HarbitonAppSettings& AppSettings();
    // Tests and tools: replace the settings with those of another file (empty: built-in blanks).
    static void LoadFrom(const std::string& path);
};

}  // namespace sdk
