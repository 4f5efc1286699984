#pragma once
#include "sdk/ads/BaseShowInterstitialController.h"

namespace game {

// The base rule; an interstitial that cannot be shown while offline opens the no-network popup.
class ShowInterstitialController : public sdk::BaseShowInterstitialController {
  protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnCannotShowAd() override;
};

}  // namespace game
