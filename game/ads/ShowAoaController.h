#pragma once
#include "sdk/ads/BaseShowAoaController.h"

namespace game {

class ShowAoaController : public sdk::BaseShowAoaController {
  public:
    bool ShouldShowAoa() const override { return true; }
};

}  // namespace game
