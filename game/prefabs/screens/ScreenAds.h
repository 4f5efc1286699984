#pragma once

namespace engine {
class GameObject;
}
namespace sdk {
class BaseShowRewardedController;
}

namespace game {

class ShowInterstitialController;

// The ad show controllers the screen templates put on their buttons. The makers can be swapped
// (tests install scripted controllers) before a screen is first built; Reset restores the SDK's.
class ScreenAds {
  public:
    using RewardedMaker = sdk::BaseShowRewardedController* (*)(engine::GameObject* owner);
    using InterstitialMaker = ShowInterstitialController* (*)(engine::GameObject* owner);

    static sdk::BaseShowRewardedController* Rewarded(engine::GameObject* owner, const char* placement);
    static ShowInterstitialController* Interstitial(engine::GameObject* owner, const char* placement);

    static void SetMakers(RewardedMaker rewarded, InterstitialMaker interstitial);
    static void Reset() { SetMakers(nullptr, nullptr); }

  private:
    static inline RewardedMaker s_rewarded = nullptr;
    static inline InterstitialMaker s_interstitial = nullptr;
};

}  // namespace game
