/*
 * Lets code that holds an AppOpenAd run the base controller's own show flow, with the should-show
 * rule fixed to true.
 */
#pragma once
#include "game/ui/AppOpenAd.h"
#include "sdk/ads/BaseShowAoaController.h"

namespace game {

class ShowAoaController : public sdk::BaseShowAoaController, public AppOpenAd {
  public:
    bool ShouldShowAoa() const override { return true; }
    void ShowIfAvailable() override { sdk::BaseShowAoaController::ShowIfAvailable(); }
};

}  // namespace game
