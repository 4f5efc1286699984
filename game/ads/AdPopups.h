#pragma once
#include <string>

namespace game {

// The notice popups the ad placements open: by default the game's PopupNoInternet and PopupText
// screens (tests install recorders).
class AdPopups {
  public:
    // String-table keys of the notices.
    static constexpr const char* VIDEO_NOT_AVAILABLE = "ads.video_not_available";
    static constexpr const char* REWARD_FORFEITED = "ads.reward_forfeited";

    virtual ~AdPopups() = default;
    virtual void ShowNoInternet() = 0;                   // PopupNoInternet
    virtual void ShowText(const std::string& text) = 0;  // PopupText

    static AdPopups& Current();
    // Not owned; nullptr restores the screens.
    static void SetCurrent(AdPopups* popups);
};

}  // namespace game
