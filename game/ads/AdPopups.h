#pragma once
#include <string>

namespace game {

// The notice popups the ad placements open. The screens themselves come with the popup framework;
// until one is installed the notices are only logged.
class AdPopups {
  public:
    static constexpr const char* VIDEO_NOT_AVAILABLE = "Video ads not avaliable\nPlease try again";

    virtual ~AdPopups() = default;
    virtual void ShowNoInternet() = 0;                   // PopupNoInternet
    virtual void ShowText(const std::string& text) = 0;  // PopupText

    static AdPopups& Current();
    // Not owned; nullptr restores the logging default.
    static void SetCurrent(AdPopups* popups);
};

}  // namespace game
