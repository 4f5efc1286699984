#pragma once

namespace engine {
class GameObject;
}

namespace sdk {

// The full-screen "ad break" notice shown just before an interstitial. One instance, made on
// first use from the portrait or landscape template.
class HBTAdBreakPanel {
  public:
    static constexpr const char* PORTRAIT = "HBTAdBreakPortrait";
    static constexpr const char* LANDSCAPE = "HBTAdBreakLandscape";
    static void Show();
    static void Hide();
    static bool IsShown();
    static engine::GameObject* InstanceObject();
};

}  // namespace sdk
