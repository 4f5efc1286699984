/*
 * Fixes the base MREC controller's should-show rule to true, adding no condition.
 */
#pragma once
#include "sdk/ads/BaseShowHideMrecController.h"

namespace game {

class ShowMrecController : public sdk::BaseShowHideMrecController {
  public:
    bool ShouldShowMrec() const override { return true; }
};

}  // namespace game
