#pragma once

namespace game {

// What the game does while a full-screen ad is up: its sound is ducked and, during play, the
// level's time is held (the pre-play interstitial holds nothing, so play starts on the same frame).
class AdHold {
  public:
    static constexpr float DUCK_VOLUME = 0.15f;
    static void Install();
    static void OnHold(bool held);
};

}  // namespace game
