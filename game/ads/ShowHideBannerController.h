/*
 * Fixes the base banner controller's should-show rule to true, adding no condition.
 */
#pragma once
#include "sdk/ads/BaseShowHideBannerController.h"

namespace game {

class ShowHideBannerController : public sdk::BaseShowHideBannerController {
  public:
    bool ShouldShowBanner() const override { return true; }
};

}  // namespace game
