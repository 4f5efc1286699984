#pragma once
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

// The base flow; no video: "not available" text; offline: that text, then the no-network popup.
class ShowRewardedController : public sdk::BaseShowRewardedController {
  protected:
    void InvokeOnRewardedAdsNotAvailable() override;
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override;
};

}  // namespace game
