#pragma once

namespace game {

// Haptic presets, each gated by the player's vibration switch.
class VibrateUtil {
  public:
    static void VibrateSelection();
    static void VibrateSuccess();
    static void VibrateLightImpact();
    static void VibrateMediumImpact();
    static void VibrateSoftImpact();

  private:
    static void Play(const char* preset);
};

}  // namespace game
