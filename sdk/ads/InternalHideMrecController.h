/*
 * Makes the medium-rectangle component usable without a subclass of its own, by a condition that
 * is always true.
 */
#pragma once
#include "sdk/ads/BaseShowHideMrecController.h"

namespace sdk {

class InternalHideMrecController : public BaseShowHideMrecController {
  public:
    bool ShouldShowMrec() const override { return true; }
};

}  // namespace sdk
