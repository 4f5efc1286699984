#pragma once
#include <cstdint>

namespace game {

class ShowAoaController;

// App-open ad on resume: the time the app went to the background is noted; coming back after more
// than "seconds_sleep_show_ads" seconds, with the stored ShowAd flag off, offers an app-open ad.
// The canvas controller (screen framework) forwards its pause notices here.
class ResumeAdTimer {
  public:
    void OnPause();
    // Returns true when the ad was offered.
    bool OnResume(ShowAoaController* aoa);
    bool ShouldOffer() const;

  private:
    int64_t pausedAtSeconds_ = -1;
};

}  // namespace game
