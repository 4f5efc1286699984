#pragma once
#include <functional>

namespace game {

class ShowAoaController;
class ShowInterstitialController;

// Where the game offers ads, for the screens that carry the show controllers.
class AdPlacementRules {
  public:
    static constexpr int FREE_LEVELS = 3;  // no interstitial before play up to this level

    // Home screen start: binds the interstitial's finish to `play` (once, when the screen is built).
    static void BindStartPlay(ShowInterstitialController& interstitial, std::function<void()> play);
    // Tapping start: above level 3 the interstitial path first (its finish continues into play),
    // else play at once. Returns true when the interstitial path was taken.
    static bool StartPlay(ShowInterstitialController& interstitial, const std::function<void()>& play);

    // Launch: the first launch opens the game at once; later ones offer an app-open ad first.
    static bool OfferAppOpenAtLaunch();
    // The loading screen may finish early: an app-open ad is ready, its last load failed, or this
    // is the first launch.
    static bool LoadingMayFinishFast();
    // Offers the launch app-open ad (or continues at once) and calls `openGame` after it.
    static void LaunchAppOpen(ShowAoaController* aoa, std::function<void()> openGame);
};

}  // namespace game
